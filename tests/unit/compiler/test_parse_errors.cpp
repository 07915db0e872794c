// Errors: the first syntax error with the engine's wording and line, the
// compile errors raised while parsing, and the constructs refused.
#include <gtest/gtest.h>

#include "compiler_test_support.h"
#include "parser.h"

namespace {

// Gives check_cases a callable that takes the source alone, as parse_source_dump can also be
// called with a second argument. A failed parse comes back as text in place of the tree, so errors
// are compared as strings in the same way as dumps. The cases bring their own opening tag.
std::string parse_php(const std::string &source)
{
    return parse_source_dump(source);
}

TEST(ParseErrors, SyntaxErrors)
{
    // Some messages show how the parser had understood the text so far. After `if ($a)` without
    // braces no declaration is allowed, so `function` starts a closure and the name f is refused
    // where '(' must come. In the alternative syntax `else` wants ':' at once, so `else if` fails
    // there although it works with braces. `finally` is reported as T_STRING because it is an
    // ordinary name here, not a keyword. `(new Foo)->a = 1` fails at '=' because the left side is
    // no variable.
    check_cases({
        {"<?php echo 'a' 'b';",
         "error 1: syntax error, unexpected ''b'' (T_CONSTANT_ENCAPSED_STRING), expecting ',' or ';'"},
        {"<?php $a = 1\n$b = 2;", "error 2: syntax error, unexpected '$b' (T_VARIABLE)"},
        {"<?php\nif ($a) {\n  b();\n", "error 4: syntax error, unexpected end of file"},
        {"<?php }", "error 1: syntax error, unexpected '}'"},
        {"<?php 1 = 2;", "error 1: syntax error, unexpected '='"},
        {"<?php $a = ;", "error 1: syntax error, unexpected ';'"},
        {"<?php foo()();", "error 1: syntax error, unexpected '('"},
        {"<?php new Foo->bar();", "error 1: syntax error, unexpected '->' (T_OBJECT_OPERATOR)"},
        {"<?php (new Foo)->a = 1;", "error 1: syntax error, unexpected '='"},
        {"<?php exit 1;", "error 1: syntax error, unexpected '1' (T_LNUMBER)"},
        {"<?php isset(1);", "error 1: syntax error, unexpected '1' (T_LNUMBER)"},
        {"<?php $a->1;",
         "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING or T_VARIABLE or '{' or '$'"},
        {"<?php A::1;",
         "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING or T_VARIABLE or '{' or '$'"},
        {"<?php global $a[0];", "error 1: syntax error, unexpected '[', expecting ',' or ';'"},
        {"<?php static $a $b;", "error 1: syntax error, unexpected '$b' (T_VARIABLE), expecting ',' or ';'"},
        {"<?php unset($a $b);", "error 1: syntax error, unexpected '$b' (T_VARIABLE), expecting ',' or ')'"},
        {"<?php array(1 2);", "error 1: syntax error, unexpected '2' (T_LNUMBER), expecting ')'"},
        {"<?php [1 2];", "error 1: syntax error, unexpected '2' (T_LNUMBER), expecting ']'"},
        {"<?php do {} 1;", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_WHILE"},
        {"<?php while 1;", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting '('"},
        {"<?php goto 1;", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING"},
        {"<?php try {} finally {}", "error 1: syntax error, unexpected 'finally' (T_STRING), expecting T_CATCH"},
        {"<?php try {} catch (E) {}", "error 1: syntax error, unexpected ')', expecting T_VARIABLE"},
        {"<?php switch ($a) { echo 1; }",
         "error 1: syntax error, unexpected 'echo' (T_ECHO), expecting T_CASE or T_DEFAULT or '}'"},
        {"<?php switch ($a): echo 1; endswitch;",
         "error 1: syntax error, unexpected 'echo' (T_ECHO), expecting T_ENDSWITCH or T_CASE or T_DEFAULT"},
        {"<?php switch ($a) { default 1; }",
         "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting ':' or ';'"},
        {"<?php if ($a): else if ($b): endif;", "error 1: syntax error, unexpected 'if' (T_IF), expecting ':'"},
        {"<?php if ($a): endif", "error 1: syntax error, unexpected end of file, expecting ';'"},
        {"<?php for ($i = 0 $i; $i++) {}", "error 1: syntax error, unexpected '$i' (T_VARIABLE), expecting ';'"},
        // The comparisons do not chain, nor does instanceof.
        {"<?php 1 == 2 == 3;", "error 1: syntax error, unexpected '==' (T_IS_EQUAL)"},
        {"<?php 1 < 2 > 3;", "error 1: syntax error, unexpected '>'"},
        {"<?php $a instanceof B instanceof C;", "error 1: syntax error, unexpected 'instanceof' (T_INSTANCEOF)"},
        // Constant expressions are only literals, names and arrays.
        {"<?php const A = 1 + 2;", "error 1: syntax error, unexpected '+', expecting ',' or ';'"},
        {"<?php function f($a = $b) {}", "error 1: syntax error, unexpected '$b' (T_VARIABLE)"},
        {"<?php function f() { const A = 1; }", "error 1: syntax error, unexpected 'const' (T_CONST)"},
        {"<?php if ($a) function f() {}", "error 1: syntax error, unexpected 'f' (T_STRING), expecting '('"},
        // Not before 5.5 and 7: calling a string, dereferencing a literal.
        {"<?php 'f'();", "error 1: syntax error, unexpected '('"},
        {"<?php [1, 2][0];", "error 1: syntax error, unexpected '['"},
        {"<?php foreach ($a as list($b)) {}", "error 1: syntax error, unexpected 'list' (T_LIST)"},
    }, parse_php);
}

// The expected tokens show how far the declaration had been read. `function 1` still allows '('
// because a closure could follow, and a parameter may start with & or a variable, but once & is
// read only the variable is left.
TEST(ParseErrors, DeclarationErrors)
{
    // In a class body both `$a;` and the end of input report T_FUNCTION as the only expected
    // token, even though const, var and modifiers are accepted there too, so the list cannot be
    // worked out from what the parser accepts. A method header takes either ';' or '{' at this
    // stage. `list` is refused as a method name, although `$a->list` is a valid property access.
    check_cases({
        {"<?php function 1() {}", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING or '('"},
        {"<?php function f($a $b) {}", "error 1: syntax error, unexpected '$b' (T_VARIABLE), expecting ')'"},
        {"<?php function f(1) {}",
         "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting '&' or T_VARIABLE"},
        {"<?php function f(&1) {}", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_VARIABLE"},
        {"<?php function f() 1", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting '{'"},
        {"<?php $f = function () use () {};",
         "error 1: syntax error, unexpected ')', expecting '&' or T_VARIABLE"},
        {"<?php class 1 {}", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING"},
        {"<?php abstract function f() {}", "error 1: syntax error, unexpected 'function' (T_FUNCTION), expecting T_CLASS"},
        {"<?php class A extends B C {}", "error 1: syntax error, unexpected 'C' (T_STRING), expecting '{'"},
        {"<?php class A extends 1 {}",
         "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_STRING or T_NAMESPACE or T_NS_SEPARATOR"},
        {"<?php class A { $a; }", "error 1: syntax error, unexpected '$a' (T_VARIABLE), expecting T_FUNCTION"},
        {"<?php class A {", "error 1: syntax error, unexpected end of file, expecting T_FUNCTION"},
        {"<?php class A { public 1; }", "error 1: syntax error, unexpected '1' (T_LNUMBER), expecting T_VARIABLE"},
        {"<?php class A { var $a $b; }",
         "error 1: syntax error, unexpected '$b' (T_VARIABLE), expecting ',' or ';'"},
        {"<?php class A { const B; }", "error 1: syntax error, unexpected ';', expecting '='"},
        {"<?php class A { function list() {} }",
         "error 1: syntax error, unexpected 'list' (T_LIST), expecting T_STRING"},
        {"<?php class A { function f() }", "error 1: syntax error, unexpected '}', expecting ';' or '{'"},
    }, parse_php);
}

// Inside a double-quoted string the plain form `$a[...]` takes only a bare name, a variable or an
// unsigned number as its key. That is why 'k' and -1 are refused here but would be ordinary keys
// in code.
TEST(ParseErrors, StringErrors)
{
    check_cases({
        {"<?php echo \"$a['k']\";",
         "error 1: syntax error, unexpected '' (T_ENCAPSED_AND_WHITESPACE), "
         "expecting T_STRING or T_VARIABLE or T_NUM_STRING"},
        {"<?php echo \"$a[-1]\";",
         "error 1: syntax error, unexpected '-', expecting T_STRING or T_VARIABLE or T_NUM_STRING"},
        {"<?php echo \"{$a b}\";", "error 1: syntax error, unexpected 'b' (T_STRING), expecting '}'"},
        {"<?php\n$x = \"abc\n",
         "error 3: syntax error, unexpected end of file, "
         "expecting T_VARIABLE or T_DOLLAR_OPEN_CURLY_BRACES or T_CURLY_OPEN"},
        {"<?php $x = <<<EOT\nabc\n",
         "error 3: syntax error, unexpected end of file, "
         "expecting T_VARIABLE or T_END_HEREDOC or T_DOLLAR_OPEN_CURLY_BRACES or T_CURLY_OPEN"},
        {"<?php $x = 'abc", "error 1: syntax error, unexpected ''abc' (T_ENCAPSED_AND_WHITESPACE)"},
        {"<?php const A = \"$a\";", "error 1: syntax error, unexpected '\"'"},
    }, parse_php);
}

// These carry the prefix "compile error" because the text fits the grammar and a check made during
// the parse refuses it. Access modifiers exclude each other as a group, so `public private` gets
// the same message as `public public`, while static, abstract and final each have their own.
TEST(ParseErrors, CompileErrorsWhileParsing)
{
    check_cases({
        {"<?php class A { public public $a; }",
         "compile error 1: Multiple access type modifiers are not allowed"},
        {"<?php class A { public private function f() {} }",
         "compile error 1: Multiple access type modifiers are not allowed"},
        {"<?php class A { static static $a; }",
         "compile error 1: Multiple static modifiers are not allowed"},
        {"<?php class A { abstract abstract function f(); }",
         "compile error 1: Multiple abstract modifiers are not allowed"},
        {"<?php class A { final final function f() {} }",
         "compile error 1: Multiple final modifiers are not allowed"},
        {"<?php class A { abstract final function f(); }",
         "compile error 1: Cannot use the final modifier on an abstract class member"},
        {"<?php function f() {\n__halt_compiler(); }",
         "compile error 2: __HALT_COMPILER() can only be used from the outermost scope"},
        // What this engine does not support is refused by name.
        {"<?php namespace Foo;",
         "compile error 1: Namespace declarations other than the global namespace are not supported"},
        {"<?php use Foo\\Bar;", "compile error 1: Importing names with 'use' is not supported"},
        {"<?php trait T {}", "compile error 1: Traits are not supported"},
        {"<?php class A { use T; }", "compile error 1: Traits are not supported"},
    }, parse_php);
}

// Returns n copies of s joined together, or an empty string when n is zero or negative.
std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += s;
    return out;
}

// The nesting limit lies above 1000 parentheses and below 100000. Input beyond it must end in an
// ordinary error result, not in a crash from using up the call stack.
TEST(ParseErrors, NestingIsBounded)
{
    // Parentheses around a literal leave no node, so a thousand of them reduce to a bare 1.
    EXPECT_EQ(parse_php("<?php " + repeat("(", 1000) + "1" + repeat(")", 1000) + ";"), "(stmts 1)");
    // Each case nests a different construct, because a recursive path that did not count its depth
    // would pass unnoticed if only expressions were tried. The closing tokens are left out: the
    // limit is hit long before the end of input could be reported. The strings behind c_str() are
    // temporaries that live until this whole call ends, so the pointers must not be kept beyond
    // it.
    check_cases({
        {("<?php " + repeat("(", 100000) + "1").c_str(), "error 1: memory exhausted"},
        {("<?php " + repeat("{", 100000)).c_str(), "error 1: memory exhausted"},
        {("<?php " + repeat("if (1) ", 100000)).c_str(), "error 1: memory exhausted"},
        {("<?php " + repeat("list(", 100000)).c_str(), "error 1: memory exhausted"},
        {("<?php const A = " + repeat("array(", 100000)).c_str(), "error 1: memory exhausted"},
        {("<?php " + repeat("function f() {", 100000)).c_str(), "error 1: memory exhausted"},
    }, parse_php);
}

TEST(ParseErrors, WarningsSurviveTheParse)
{
    parse_options options = {false, false, 1};
    parse_result result;
    const char source[] = "<?php $a = 1; /* open";
    // The length leaves out the terminating NUL, which would otherwise be handed over as one more
    // byte of the script.
    parse_source(source, sizeof source - 1, &options, &result);
    EXPECT_EQ(result.status, PARSE_OK);
    // A warning does not change the status, so callers have to look at this list even after
    // PARSE_OK. ASSERT stops the test before a null head is followed.
    ASSERT_NE(result.warnings, nullptr);
    EXPECT_STREQ(result.warnings->message, "Unterminated comment starting line 1");
    // The warnings are chained through next, and a null here proves that exactly one was recorded.
    EXPECT_EQ(result.warnings->next, nullptr);
    parse_result_free(&result);
}

} // namespace
