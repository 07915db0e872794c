// The scanner: open and close tags, inline HTML, comments, casts, keywords,
// numbers with their overflow to float, quoted strings and their escapes,
// the tokens of interpolation, heredocs and nowdocs, lines and warnings.
#include <gtest/gtest.h>

#include "compiler_test_support.h"
#include "lexer.h"
#include "tokens.h"

namespace {

std::string tokens(const std::string &source)
{
    return lex_tokens(source);
}

TEST(Lexer, TagsAndInlineHtml)
{
    check_cases({
        {"<html><?php echo 1; ?>\n</html>",
         "T_INLINE_HTML(\"<html>\") T_OPEN_TAG[<?php ] T_ECHO T_LNUMBER(1) ';' T_CLOSE_TAG[?>\\n] "
         "T_INLINE_HTML(\"</html>\")"},
        {"<?=$a?>", "T_OPEN_TAG_WITH_ECHO T_VARIABLE(a) T_CLOSE_TAG[?>]"},
        {"<?PHP\necho;", "T_OPEN_TAG[<?PHP\\n] T_ECHO ';'"},
        {"<?php ?>\r\n\nx", "T_OPEN_TAG[<?php ] T_CLOSE_TAG[?>\\r\\n] T_INLINE_HTML(\"\\nx\")"},
        // Without short tags "<?" is text; "<?php" needs white space after it.
        {"a <? b", "T_INLINE_HTML(\"a <? b\")"},
        {"x<?php", "T_INLINE_HTML(\"x\") T_INLINE_HTML(\"<?php\")"},
        {"<?phpx ?>", "T_INLINE_HTML(\"<?phpx ?>\")"},
    }, tokens);
    EXPECT_EQ(lex_tokens("a <? echo 1;", true),
              "T_INLINE_HTML(\"a \") T_OPEN_TAG[<?] T_ECHO T_LNUMBER(1) ';'");
}

TEST(Lexer, Comments)
{
    check_cases({
        // Line comments end before "?>" or after the line end.
        {"<?php // c ?> x", "T_OPEN_TAG[<?php ] T_COMMENT[// c ] T_CLOSE_TAG[?>] T_INLINE_HTML(\" x\")"},
        {"<?php # c\r\n$a", "T_OPEN_TAG[<?php ] T_COMMENT[# c\\r\\n] T_VARIABLE(a)"},
        // A doc comment is "/**" followed by white space.
        {"<?php /* a */ /** b */ /**/ /***/ /**\n*/",
         "T_OPEN_TAG[<?php ] T_COMMENT[/* a */] T_DOC_COMMENT[/** b */] T_COMMENT[/**/] "
         "T_COMMENT[/***/] T_DOC_COMMENT[/**\\n*/]"},
    }, tokens);
}

TEST(Lexer, CastsKeywordsAndOperators)
{
    check_cases({
        {"<?php (int)(integer)( bool )(boolean)(float)(double)(real)(string)(binary)(array)"
         "(\tOBJECT)(unset)(foo)( int",
         "T_OPEN_TAG[<?php ] T_INT_CAST[(int)] T_INT_CAST[(integer)] T_BOOL_CAST[( bool )] "
         "T_BOOL_CAST[(boolean)] T_DOUBLE_CAST[(float)] T_DOUBLE_CAST[(double)] T_DOUBLE_CAST[(real)] "
         "T_STRING_CAST[(string)] T_STRING_CAST[(binary)] T_ARRAY_CAST[(array)] "
         "T_OBJECT_CAST[(\\tOBJECT)] T_UNSET_CAST[(unset)] '(' T_STRING(foo) ')' '(' T_STRING(int)"},
        // Keywords ignore case; after "->" any word is a name.
        {"<?php ECHO Function __line__ __CLASS__ die exit $a->class $a -> list A::class",
         "T_OPEN_TAG[<?php ] T_ECHO T_FUNCTION T_LINE T_CLASS_C T_EXIT T_EXIT T_VARIABLE(a) "
         "T_OBJECT_OPERATOR T_STRING(class) T_VARIABLE(a) T_OBJECT_OPERATOR T_STRING(list) "
         "T_STRING(A) T_PAAMAYIM_NEKUDOTAYIM T_CLASS"},
        {"<?php === !== == != <> <= >= <<= >>= << >> += -= *= /= .= %= &= |= ^= ++ -- => || && "
         "\\ $ $$a",
         "T_OPEN_TAG[<?php ] T_IS_IDENTICAL T_IS_NOT_IDENTICAL T_IS_EQUAL T_IS_NOT_EQUAL "
         "T_IS_NOT_EQUAL T_IS_SMALLER_OR_EQUAL T_IS_GREATER_OR_EQUAL T_SL_EQUAL T_SR_EQUAL T_SL T_SR "
         "T_PLUS_EQUAL T_MINUS_EQUAL T_MUL_EQUAL T_DIV_EQUAL T_CONCAT_EQUAL T_MOD_EQUAL T_AND_EQUAL "
         "T_OR_EQUAL T_XOR_EQUAL T_INC T_DEC T_DOUBLE_ARROW T_BOOLEAN_OR T_BOOLEAN_AND "
         "T_NS_SEPARATOR '$' '$' T_VARIABLE(a)"},
    }, tokens);
}

TEST(Lexer, IntegersAndTheirOverflowToFloat)
{
    check_cases({
        // Octal stops at its first digit 8 or 9, as the engine reads it.
        {"<?php 0 017 089 0x1A 0X7fffffff 0x0000000080 0b11",
         "T_OPEN_TAG[<?php ] T_LNUMBER(0) T_LNUMBER(15) T_LNUMBER(0) T_LNUMBER(26) "
         "T_LNUMBER(2147483647) T_LNUMBER(128) T_LNUMBER(3)"},
        {"<?php 2147483647 2147483648 99999999999999999999",
         "T_OPEN_TAG[<?php ] T_LNUMBER(2147483647) T_DNUMBER(2147483648) "
         "T_DNUMBER(1e+20)"},
        {"<?php 017777777777 020000000000 0x80000000 0xFFFFFFFFF",
         "T_OPEN_TAG[<?php ] T_LNUMBER(2147483647) T_DNUMBER(2147483648) T_DNUMBER(2147483648) "
         "T_DNUMBER(68719476735)"},
        {"<?php 0b1111111111111111111111111111111 0B11111111111111111111111111111111",
         "T_OPEN_TAG[<?php ] T_LNUMBER(2147483647) T_DNUMBER(4294967295)"},
        // A prefix without digits is a 0 followed by a name.
        {"<?php 0x 0b2 1e", "T_OPEN_TAG[<?php ] T_LNUMBER(0) T_STRING(x) T_LNUMBER(0) T_STRING(b2) "
                            "T_LNUMBER(1) T_STRING(e)"},
    }, tokens);
}

TEST(Lexer, Floats)
{
    check_cases({
        {"<?php 1.5 .5 1. 1e3 1E-3 1.5e+2 1.e2 1..2",
         "T_OPEN_TAG[<?php ] T_DNUMBER(1.5) T_DNUMBER(0.5) T_DNUMBER(1) T_DNUMBER(1000) "
         "T_DNUMBER(0.001) T_DNUMBER(150) T_DNUMBER(100) T_DNUMBER(1) T_DNUMBER(0.20000000000000001)"},
    }, tokens);
}

TEST(Lexer, QuotedStrings)
{
    check_cases({
        // Single quotes: only \' and \\ are escapes.
        {R"(<?php 'a\'b\\c\n' b'x')",
         "T_OPEN_TAG[<?php ] T_CONSTANT_ENCAPSED_STRING(\"a'b\\\\c\\\\n\") "
         "T_CONSTANT_ENCAPSED_STRING(\"x\")"},
        // Double quotes: named escapes, octal (wrapping at 256), hex; others kept.
        {R"(<?php "\n\t\r\v\e\f\\\$\"\101\x41\X42\400\xZ\q\'\`")",
         "T_OPEN_TAG[<?php ] T_CONSTANT_ENCAPSED_STRING("
         "\"\\n\\t\\r\\x0b\\x1b\\x0c\\\\$\\\"AAB\\x00\\\\xZ\\\\q\\\\'\\\\`\")"},
        // Only "$name", "${" and "{$" open a variable; "\{" keeps its
        // backslash and leaves the '$' that follows it a variable.
        {R"(<?php "$ {x} $1 \$a \{$a}")",
         "T_OPEN_TAG[<?php ] '\"' T_ENCAPSED_AND_WHITESPACE(\"$ {x} $1 $a \\\\{\") T_VARIABLE(a) "
         "T_ENCAPSED_AND_WHITESPACE(\"}\") '\"'"},
        {R"(<?php "$" "{")",
         "T_OPEN_TAG[<?php ] T_CONSTANT_ENCAPSED_STRING(\"$\") T_CONSTANT_ENCAPSED_STRING(\"{\")"},
        // Unterminated, a single-quoted string runs to the end as text.
        {"<?php 'abc", "T_OPEN_TAG[<?php ] T_ENCAPSED_AND_WHITESPACE(\"abc\")"},
        {"<?php \"abc", "T_OPEN_TAG[<?php ] '\"' T_ENCAPSED_AND_WHITESPACE(\"abc\")"},
    }, tokens);
}

TEST(Lexer, Interpolation)
{
    check_cases({
        {R"(<?php "a $b c")",
         "T_OPEN_TAG[<?php ] '\"' T_ENCAPSED_AND_WHITESPACE(\"a \") T_VARIABLE(b) "
         "T_ENCAPSED_AND_WHITESPACE(\" c\") '\"'"},
        // Keys: a name, a decimal that fits a long, other numbers as strings.
        {R"(<?php "$a[0]$a[k]$a[$i]$a[012]$a[0x1]$a[2147483648]")",
         "T_OPEN_TAG[<?php ] '\"' T_VARIABLE(a) '[' T_NUM_STRING(0) ']' T_VARIABLE(a) '[' "
         "T_STRING(k) ']' T_VARIABLE(a) '[' T_VARIABLE(i) ']' T_VARIABLE(a) '[' "
         "T_NUM_STRING(\"012\") ']' T_VARIABLE(a) '[' T_NUM_STRING(\"0x1\") ']' T_VARIABLE(a) '[' "
         "T_NUM_STRING(\"2147483648\") ']' '\"'"},
        // What may not be a key yields the tokens the parser then refuses.
        {R"(<?php "$a['x'] $a[-1]")",
         "T_OPEN_TAG[<?php ] '\"' T_VARIABLE(a) '[' T_ENCAPSED_AND_WHITESPACE(\"\") "
         "T_ENCAPSED_AND_WHITESPACE(\"'x'] \") T_VARIABLE(a) '[' '-' T_NUM_STRING(1) ']' '\"'"},
        // One level of property; "->" without a name is text.
        {R"(<?php "$a->b->c $a->")",
         "T_OPEN_TAG[<?php ] '\"' T_VARIABLE(a) T_OBJECT_OPERATOR T_STRING(b) "
         "T_ENCAPSED_AND_WHITESPACE(\"->c \") T_VARIABLE(a) T_ENCAPSED_AND_WHITESPACE(\"->\") '\"'"},
        // ${name}, ${name[...]} and ${expr}; {$...} switches to code.
        {R"(<?php "${a}${b[1]}${c.d}{$e->f()}")",
         "T_OPEN_TAG[<?php ] '\"' T_DOLLAR_OPEN_CURLY_BRACES T_STRING_VARNAME(a) '}' "
         "T_DOLLAR_OPEN_CURLY_BRACES T_STRING_VARNAME(b) '[' T_LNUMBER(1) ']' '}' "
         "T_DOLLAR_OPEN_CURLY_BRACES T_STRING(c) '.' T_STRING(d) '}' T_CURLY_OPEN T_VARIABLE(e) "
         "T_OBJECT_OPERATOR T_STRING(f) '(' ')' '}' '\"'"},
        {"<?php `ls $a`",
         "T_OPEN_TAG[<?php ] '`' T_ENCAPSED_AND_WHITESPACE(\"ls \") T_VARIABLE(a) '`'"},
    }, tokens);
}

TEST(Lexer, HeredocsAndNowdocs)
{
    check_cases({
        {"<?php <<<EOT\nEOT;\n", "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_END_HEREDOC(\"EOT\") ';'"},
        // The line end before the label is not text, even after a variable.
        {"<?php <<<EOT\na $b\nEOT\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_ENCAPSED_AND_WHITESPACE(\"a \") T_VARIABLE(b) "
         "T_ENCAPSED_AND_WHITESPACE(\"\") T_END_HEREDOC(\"EOT\")"},
        // The label closes only at the start of a line, before ';' or a line end.
        {"<?php <<<\"EOT\"\n  EOT\nEOTX\nEOT; x\nEOT;\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") "
         "T_ENCAPSED_AND_WHITESPACE(\"  EOT\\nEOTX\\nEOT; x\") T_END_HEREDOC(\"EOT\") ';'"},
        {"<?php <<<EOT\r\nab\r\nEOT;\r\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_ENCAPSED_AND_WHITESPACE(\"ab\") "
         "T_END_HEREDOC(\"EOT\") ';'"},
        // In a heredoc \" stays as written; other escapes are decoded.
        {"<?php <<< EOT\n\\\"\\t\\$\nEOT\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_ENCAPSED_AND_WHITESPACE(\"\\\\\\\"\\t$\") "
         "T_END_HEREDOC(\"EOT\")"},
        // A nowdoc is raw text.
        {"<?php <<<'EOT'\n$a {$b} \\n\nEOT;\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_ENCAPSED_AND_WHITESPACE(\"$a {$b} \\\\n\") "
         "T_END_HEREDOC(\"EOT\") ';'"},
        // A label at the very end, without a line end after it, closes nothing.
        {"<?php <<<EOT\nab\nEOT;",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"EOT\") T_ENCAPSED_AND_WHITESPACE(\"ab\\nEOT;\")"},
        // A heredoc inside the braces of another ends at its own label.
        {"<?php <<<A\n{$x[<<<B\nb\nB\n]}\nA\n",
         "T_OPEN_TAG[<?php ] T_START_HEREDOC(\"A\") T_CURLY_OPEN T_VARIABLE(x) '[' "
         "T_START_HEREDOC(\"B\") T_ENCAPSED_AND_WHITESPACE(\"b\") T_END_HEREDOC(\"B\") ']' '}' "
         "T_ENCAPSED_AND_WHITESPACE(\"\") T_END_HEREDOC(\"A\")"},
        // "<<<" that starts no heredoc is a shift and a '<'.
        {"<?php 1 <<<2", "T_OPEN_TAG[<?php ] T_LNUMBER(1) T_SL '<' T_LNUMBER(2)"},
    }, tokens);
}

TEST(Lexer, LineNumbers)
{
    EXPECT_EQ(lex_lines("<?php\n$a\n/* x\n */ $b;\n\"a\nb\" $c ?>\n\n<?php $d\r$e"),
              "1:T_OPEN_TAG 2:T_VARIABLE 3:T_COMMENT 4:T_VARIABLE 4:';' 5:T_CONSTANT_ENCAPSED_STRING "
              "6:T_VARIABLE 6:T_CLOSE_TAG 7:T_INLINE_HTML 8:T_OPEN_TAG 8:T_VARIABLE 9:T_VARIABLE 9:$end");
    EXPECT_EQ(lex_lines("<?php <<<A\nx\n$y\nA;\n$z"),
              "1:T_OPEN_TAG 1:T_START_HEREDOC 2:T_ENCAPSED_AND_WHITESPACE 3:T_VARIABLE "
              "3:T_ENCAPSED_AND_WHITESPACE 4:T_END_HEREDOC 4:';' 5:T_VARIABLE 5:$end");
}

TEST(Lexer, WarningsAndGoesOn)
{
    EXPECT_EQ(lex_warnings("<?php\n\x01 $a;\n/* open"),
              "2: Unexpected character in input:  '\x01' (ASCII=1) state=0\n"
              "3: Unterminated comment starting line 3\n");
    EXPECT_EQ(lex_tokens("<?php \x01$a;"), "T_OPEN_TAG[<?php ] T_VARIABLE(a) ';'");
}

TEST(Lexer, TokenNames)
{
    EXPECT_STREQ(token_name(T_REQUIRE_ONCE), "T_REQUIRE_ONCE");
    EXPECT_STREQ(token_name(T_PAAMAYIM_NEKUDOTAYIM), "T_PAAMAYIM_NEKUDOTAYIM");
    EXPECT_STREQ(token_name(T_NS_SEPARATOR), "T_NS_SEPARATOR");
    EXPECT_STREQ(token_name(';'), "UNKNOWN");
    EXPECT_STREQ(token_name(T_NS_SEPARATOR + 1), "UNKNOWN");
    char buf[64];
    lex_token tok = {};
    tok.kind = T_END;
    token_describe(&tok, buf, sizeof buf);
    EXPECT_STREQ(buf, "end of file");
    tok.kind = '}';
    token_describe(&tok, buf, sizeof buf);
    EXPECT_STREQ(buf, "'}'");
    tok.kind = T_CONSTANT_ENCAPSED_STRING;
    tok.text = "'a' . 1";
    tok.text_len = 3;
    token_describe(&tok, buf, sizeof buf);
    EXPECT_STREQ(buf, "''a'' (T_CONSTANT_ENCAPSED_STRING)");
}

} // namespace
