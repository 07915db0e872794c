/*
** test_string.cpp: interned strings, open during start-up and read-only
** after it, their use as hash keys and values, and the ASCII lower-case
** helpers. Interning is process-wide, so this suite runs without the
** engine core, which would open and close it on its own.
*/
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zend.h"
#include "zend_string.h"
#include "zend_operators.h"
#include "zend_variables.h"

namespace {

// Strings are handed to the engine under their length with the terminating NUL, the way hash keys
// are counted, and the source stays with the caller. The fixture opens the interned store before a
// test and releases it afterwards, so pointers from here must not be read past that. Tests compare
// addresses rather than text, since sharing one copy is what interning means. The lower-case
// helpers need none of this and run without the fixture.
const char *intern(const char *s)
{
    return zend_new_interned_string(s, strlen(s) + 1, 0, NULL);
}

class Interned : public ::testing::Test {
protected:
    void SetUp() override { zend_interned_strings_init(NULL); }
    void TearDown() override
    {
        zend_interned_strings_dtor(NULL);
        // The engine core is not there to release request memory, so the fixture does it itself.
        shutdown_memory_manager(1, 0, NULL);
    }
};

TEST_F(Interned, OneCopyPerContentWhileOpen)
{
    // An array on the stack has an address of its own, so a returned pointer that differs from it
    // proves a copy was made.
    char local[] = "strlen";
    const char *first = intern(local);
    EXPECT_NE(local, first);
    EXPECT_STREQ("strlen", first);
    EXPECT_TRUE(zend_is_interned(first));
    EXPECT_FALSE(zend_is_interned(local));
    EXPECT_FALSE(zend_is_interned(NULL));
    EXPECT_EQ(first, intern("strlen"));
    // Interning an interned string gives back the same pointer, so repeated calls do no harm.
    EXPECT_EQ(first, intern(first));
    EXPECT_NE(first, intern("strlen2"));
    EXPECT_NE(first, zend_new_interned_string("strlen", 6, 0, NULL))
        << "the length counts the NUL: without it the bytes are another string";
}

TEST_F(Interned, TheSourceIsFreedWhenAskedAndAnotherCopyIsReturned)
{
    // Both estrdup blocks must be gone at the end. The second is freed although its content was
    // already there, and the interned copy does not count as request memory.
    size_t before = zend_memory_usage(0, NULL);
    const char *a = zend_new_interned_string(estrdup("name"), 5, 1, NULL);
    const char *b = zend_new_interned_string(estrdup("name"), 5, 1, NULL);
    EXPECT_EQ(a, b);
    EXPECT_EQ(before, zend_memory_usage(0, NULL));
}

TEST_F(Interned, ClosingMakesInterningAnIdentity)
{
    const char *kept = intern("function_exists");
    zend_interned_strings_close(NULL);

    char local[] = "function_exists";
    EXPECT_EQ(local, intern(local)) << "no lookup either once closed";
    char *owned = estrdup("fresh");
    // The request to free the source is ignored once closed, since the source itself is returned.
    // The caller must therefore free it, as below.
    EXPECT_EQ(owned, zend_new_interned_string(owned, 6, 1, NULL));
    EXPECT_STREQ("fresh", owned) << "the source is the caller's again";
    efree(owned);
    EXPECT_TRUE(zend_is_interned(kept));
    EXPECT_STREQ("function_exists", kept);

    // Being interned is judged by address, so kept stops counting once the store is gone. The
    // store is opened again because TearDown releases it once more.
    zend_interned_strings_dtor(NULL);
    EXPECT_FALSE(zend_is_interned(kept));
    zend_interned_strings_init(NULL);
}

TEST_F(Interned, AFullArenaInternsNothingMore)
{
    // The number in front makes each string different. Equal strings would share one copy and
    // never fill the store.
    std::string big(999, 'x');
    const char *last = NULL;
    int interned = 0;
    for (int i = 0; i < 1100; i++) {
        std::string s = std::to_string(i) + big;
        last = intern(s.c_str());
        // Getting the source back is the sign that no room was left, not an error.
        if (last == s.c_str())
            break;
        interned++;
    }
    // The bounds show that the loop ended at a full store: without a limit the count would reach
    // 1100.
    EXPECT_GT(interned, 1000);
    EXPECT_LT(interned, 1100);
    EXPECT_FALSE(zend_is_interned(last));
    std::string first = "0" + big;
    EXPECT_TRUE(zend_is_interned(intern(first.c_str()))) << "what was interned is still found";
}

TEST_F(Interned, InternedKeysAndValuesAreSharedNotCopied)
{
    const char *key = intern("shared_key");
    HashTable ht;
    zend_hash_init(&ht, 0, NULL, NULL, 0);
    void *d = NULL;
    zend_hash_update(&ht, key, strlen(key) + 1, &d, sizeof(void *), NULL);
    zend_hash_update(&ht, "copied_key", 11, &d, sizeof(void *), NULL);
    // The bucket points at the interned key itself, while an ordinary key is copied to the bytes
    // right behind its bucket.
    EXPECT_EQ(key, ht.pListHead->arKey);
    EXPECT_EQ((const char *) (ht.pListTail + 1), ht.pListTail->arKey);
    EXPECT_TRUE(zend_hash_exists(&ht, "shared_key", 11));
    zend_hash_destroy(&ht);

    zval z;
    // The final 0 stores the pointer without duplicating it. The copy then keeps that same
    // pointer, and destroying it must not free the bytes z still uses.
    ZVAL_STRINGL(&z, intern("literal"), 7, 0);
    zval copy = z;
    zval_copy_ctor(&copy);
    EXPECT_EQ(Z_STRVAL(z), Z_STRVAL(copy));
    zval_dtor(&copy);
    EXPECT_STREQ("literal", Z_STRVAL(z));
}

TEST(StrTolower, OnlyAsciiLettersChange)
{
    // The third case holds the neighbours of A-Z and a-z in the ASCII table, where an off-by-one
    // range would show, and two high bytes that are letters in some locales.
    const struct { const char *in, *out; } cases[] = {
        {"StrLen", "strlen"},
        {"ABC_xyz-09", "abc_xyz-09"},
        {"\xC4\xD6@[`{", "\xC4\xD6@[`{"},
        {"", ""},
    };
    for (const auto &c : cases) {
        unsigned int n = strlen(c.in);
        char buf[32];
        // The filler makes a missing terminator visible, as the buffer would otherwise hold zeros
        // by luck.
        memset(buf, '#', sizeof(buf));
        EXPECT_EQ(buf, zend_str_tolower_copy(buf, c.in, n));
        EXPECT_STREQ(c.out, buf) << "the copy is terminated";

        char *dup = zend_str_tolower_dup(c.in, n);
        EXPECT_STREQ(c.out, dup);
        efree(dup);

        std::string in_place(c.in);
        // The upper-case Z sits just past the length given, so a helper that went one byte too far
        // would turn it into z.
        in_place += "Z";
        zend_str_tolower(&in_place[0], n);
        EXPECT_EQ(std::string(c.out) + "Z", in_place) << "only `length` bytes change";
    }
}

} // namespace
