/*
** test_strtok.cpp: php_strtok_r cuts like strtok, keeping its place in
** the caller's pointer.
*/
#include <gtest/gtest.h>

#include "php.h"

// Cuts a private copy, since php_strtok_r writes null bytes into the text. The pieces point into
// that copy, so each is stored as a string of its own before the copy is freed. Text without any
// piece gives NULL at once and an empty list.
static std::vector<std::string> pieces(const char *text, const char *delim)
{
    std::vector<std::string> out;
    char *copy = strdup(text), *last = NULL;

    for (char *p = php_strtok_r(copy, delim, &last); p; p = php_strtok_r(NULL, delim, &last)) {
        out.push_back(p);
    }
    free(copy);
    return out;
}

TEST(StrtokR, SkipsRunsOfDelimitersAtBothEnds)
{
    const struct {
        const char *text, *delim;
        std::vector<std::string> expected;
    } cases[] = {
        {"a:b:c", ":", {"a", "b", "c"}},
        {"::a::b::", ":", {"a", "b"}},
        {"a;b c", "; ", {"a", "b", "c"}},
        {"", ":", {}},
        {":::", ":", {}},
        {"whole", ":", {"whole"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, pieces(c.text, c.delim)) << '"' << c.text << '"';
    }
}

TEST(StrtokR, TwoCutsGoOnIndependently)
{
    // Arrays and not pointers to literals, because cutting changes the text.
    char a[] = "1,2", b[] = "x,y";
    char *last_a, *last_b;

    EXPECT_STREQ("1", php_strtok_r(a, ",", &last_a));
    EXPECT_STREQ("x", php_strtok_r(b, ",", &last_b));
    // Continues in a although b was cut in between; plain strtok, with its one hidden position,
    // would go on in b.
    EXPECT_STREQ("2", php_strtok_r(NULL, ",", &last_a));
    EXPECT_STREQ("y", php_strtok_r(NULL, ",", &last_b));
    EXPECT_EQ(nullptr, php_strtok_r(NULL, ",", &last_a));
}
