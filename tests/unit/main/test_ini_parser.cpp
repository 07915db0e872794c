/*
** test_ini_parser.cpp: the ini syntax: what value each form of a line
** gives, which lines are skipped, and where a syntax error is reported.
*/
#include "main_engine.h"

// Each test hands one text to php_ini_parse_string through parse(), whose two callbacks gather the
// reported pairs and the error in a single parse_result for comparison. The pairs sit in a vector,
// because a map would lose their order and their repeats.
typedef std::vector<std::pair<std::string, std::string>> ini_pairs;

struct parse_result {
    ini_pairs pairs;
    // Stays 0 as long as collect_error is not called.
    int error_line = 0;
    std::string error;
};

// Takes the text by pointer and length, so the strings are right even if the parser passes a slice
// of its input without a terminating null.
static void collect_pair(const char *name, uint name_len, const char *value, uint value_len,
                         void *arg)
{
    ((parse_result *) arg)->pairs.push_back({std::string(name, name_len),
                                             std::string(value, value_len)});
}

static void collect_error(int lineno, const char *message, void *arg)
{
    ((parse_result *) arg)->error_line = lineno;
    ((parse_result *) arg)->error = message;
}

class IniParser : public MainEngine {
protected:
    // The result travels to both callbacks as their untyped last argument. A wrong status fails
    // the test but does not stop it, so the caller still gets whatever was collected.
    parse_result parse(const std::string &text, int expected_status = SUCCESS)
    {
        parse_result result;
        EXPECT_EQ(expected_status, php_ini_parse_string(text.data(), text.size(), collect_pair,
                                                        collect_error, &result, tsrm_ls))
            << text;
        return result;
    }
};

TEST_F(IniParser, ValuesTakeTheirFormsMeaning)
{
    // With E_ALL at 32767, clearing E_NOTICE (8) gives 32759, and clearing E_STRICT (2048) and
    // E_DEPRECATED (8192) as well gives 22519. The operators have no precedence among themselves:
    // 1 | 2 & 6 is read as (1 | 2) & 6, which is 2, while the parentheses make it 1 | 2, which is
    // 3.
    const struct {
        const char *line;
        const char *value;
    } cases[] = {
        {"a = plain text", "plain text"},
        {"a=   spaced   ", "spaced"},
        {"a =", ""},
        {"a = \"quoted ; not a comment\"", "quoted ; not a comment"},
        {"a = \"esc \\\" and \\\\\"", "esc \" and \\"},
        {"a = 'single \\n raw'", "single \\n raw"},
        {"a = value ; comment", "value"},
        {"a = On", "1"},
        {"a = yes", "1"},
        {"a = TRUE", "1"},
        {"a = off", ""},
        {"a = No", ""},
        {"a = false", ""},
        {"a = none", ""},
        {"a = null", ""},
        {"a = 128M", "128M"},
        {"a = /usr/lib/php", "/usr/lib/php"},
        {"a = E_ALL", "32767"},
        {"a = E_ALL & ~E_NOTICE", "32759"},
        {"a = E_ALL & ~E_NOTICE & ~E_STRICT & ~E_DEPRECATED", "22519"},
        {"a = E_ERROR | E_WARNING", "3"},
        {"a = 1 | 2 & 6", "2"},
        {"a = 1 | (2 & 6)", "3"},
        {"a = !0", "1"},
        {"a = PHP_VERSION", "5.4.17"},
        {"a = NOT_A_CONSTANT", "NOT_A_CONSTANT"},
    };
    for (const auto &c : cases) {
        parse_result r = parse(c.line);
        // Has to be an ASSERT, as the next lines read element 0.
        ASSERT_EQ(1u, r.pairs.size()) << c.line;
        EXPECT_EQ("a", r.pairs[0].first) << c.line;
        EXPECT_EQ(c.value, r.pairs[0].second) << c.line;
    }
}

TEST_F(IniParser, CommentsSectionsAndOtherHostsLinesAreSkipped)
{
    parse_result r = parse("; a comment\n"
                           "\n"
                           "[PHP]\n"
                           "first = 1\r\n"
                           "[PATH=/var/www]\n"
                           "elsewhere = 1\n"
                           "[HOST=example.com]\n"
                           "elsewhere = 2\n"
                           "[Date]\n"
                           "  second.name = two  \n"
                           "first = again");
    // "first" is reported twice, so merging repeats is left to the receiver. The \r before the
    // newline is not part of the value, and the last line counts without a newline.
    EXPECT_EQ((ini_pairs{{"first", "1"}, {"second.name", "two"}, {"first", "again"}}), r.pairs);
}

TEST_F(IniParser, SyntaxErrorsStopAtTheirLine)
{
    const struct {
        const char *text;
        int line;
    } cases[] = {
        {"ok = 1\nno equals sign\nlater = 2", 2},
        {"ok = 1\n= value", 2},
        {"a = \"unterminated", 1},
        {"a = \"x\" trailing", 1},
        {"ok = 1\n\n[section", 3},
        {"a = (E_ALL", 1},
        {"a = E_ALL &", 1},
    };
    for (const auto &c : cases) {
        parse_result r = parse(c.text, FAILURE);
        EXPECT_EQ(c.line, r.error_line) << c.text;
        // find() gives 0 when the message begins with these words, not when it merely contains
        // them.
        EXPECT_EQ(0u, r.error.find("syntax error")) << r.error;
        for (const auto &pair : r.pairs) {
            EXPECT_NE("later", pair.first) << "nothing after the error is taken";
        }
    }
}
