// Declarations: functions with their parameters, closures, classes and
// interfaces with their members and modifiers, doc comments, and the
// first and last lines the code generator gives op arrays.
#include <gtest/gtest.h>

#include <string.h>

#include "compiler_test_support.h"
#include "parser.h"

namespace {

// In the dump a parameter reads type, then & if by reference, then variable, then default.
// Defaults are not folded: -1 stays (- 1), and null stays a constant looked up by name.
TEST(ParseDecl, Functions)
{
    check_cases({
        {"function f($a, array $b = array(), Foo &$c = null, callable $d, \\Bar\\Baz $e = -1, &$f) {}",
         "(function f (params (param $a) (param array $b (array)) (param Foo &$c (const null)) "
         "(param callable $d) (param \\Bar\\Baz $e (- 1)) (param &$f)) (stmts))"},
        {"function &f() { return $x; }", "(function &f (params) (stmts (return $x)))"},
        // Declarations may be conditional, inside any block.
        {"if ($a) { function f() {} class C {} }",
         "(if ($a (stmts (function f (params) (stmts)) (class C (body)))))"},
    }, parse_code);
}

// Grouped members are split, and each keeps the shared modifiers: `public static $b = array(1),
// $c` gives two props, both public static. Modifiers print in a fixed order, so `final static
// private` becomes private static final. `var` turns into public, while a method written without
// modifiers shows none.
TEST(ParseDecl, Classes)
{
    // A method without a body ends in _, whereas an empty body is (stmts).
    check_cases({
        {"abstract class A extends B implements I, \\J {"
         " const X = 1, Y = self::X;"
         " var $a;"
         " public static $b = array(1), $c;"
         " protected $d = 'x';"
         " final static private function f() {}"
         " abstract protected function &g(array $x);"
         " function h() { return 1; }"
         " static public function i() {} }",
         "(class abstract A (extends B) (implements (names I \\J)) (body (const_decl \"X\" 1) "
         "(const_decl \"Y\" (cconst self \"X\")) (prop public $a) (prop public static $b (array 1)) "
         "(prop public static $c) (prop protected $d \"x\") (method private static final f (params) "
         "(stmts)) (method protected abstract &g (params (param array $x)) _) "
         "(method h (params) (stmts (return 1))) (method public static i (params) (stmts))))"},
        {"final class F {} class G extends \\H {}",
         "(class final F (body)) (class G (extends \\H) (body))"},
        {"interface I extends J, K { const Z = 2; public function m($a); }",
         "(interface I (extends (names J K)) (body (const_decl \"Z\" 2) "
         "(method public m (params (param $a)) _)))"},
    }, parse_code);
}

TEST(ParseDecl, DocComments)
{
    check_cases({
        {"/** C */ class C { /** p */ public $p, $q; /** m */ function m() {} }",
         "(class C (body (prop public $p (doc \"/** p */\")) (prop public $q) "
         "(method m (params) (stmts) (doc \"/** m */\"))) (doc \"/** C */\"))"},
        // A doc comment waits for the next declaration, unless a '}' comes first.
        {"/** f */ $x = 1; function f() {} /** g */ if (1) {} function g() {}",
         "(= $x 1) (function f (params) (stmts) (doc \"/** f */\")) (if (1 (stmts))) "
         "(function g (params) (stmts))"},
        {"/** c */ $f = function () {};", "(= $f (closure (params) (stmts) (doc \"/** c */\")))"},
    }, parse_code);
}

TEST(ParseDecl, LinesOfDeclarations)
{
    const char source[] = "<?php\nfunction f()\n{\n  return 1;\n}\nabstract class A {\n"
                          "  abstract function m();\n}\n";
    parse_options options = {false, false, 1};
    parse_result result;
    parse_source(source, strlen(source), &options, &result);
    // This must be ASSERT, since the code below follows pointers into the tree.
    ASSERT_EQ(result.status, PARSE_OK) << result.message;
    const ast_list *top = ast_as_list(result.root);
    ASSERT_EQ(top->count, 2u);
    const ast_decl *f = ast_as_decl(top->child[0]);
    EXPECT_EQ(f->line, 2u);
    EXPECT_EQ(f->end_line, 5u);
    EXPECT_EQ(std::string(f->name.val, f->name.len), "f");
    // Slot 2 holds a function's statements, and for a class its member list.
    EXPECT_EQ(ast_as_list(f->child[2])->child[0]->line, 4u);
    const ast_decl *a = ast_as_decl(top->child[1]);
    EXPECT_EQ(a->line, 6u);
    EXPECT_EQ(a->end_line, 8u);
    const ast_decl *m = ast_as_decl(ast_as_list(a->child[2])->child[0]);
    EXPECT_EQ(m->line, 7u);
    EXPECT_EQ(m->end_line, 7u);
    // An abstract method leaves the body slot null, so code walking declarations must check it.
    EXPECT_EQ(m->child[2], nullptr);
    EXPECT_EQ(result.last_line, 9u);
    parse_result_free(&result);
}

TEST(ParseDecl, EvalCodeStartsInCode)
{
    // There is no opening tag here. The second option makes the parser start in code; otherwise
    // this text would become an echo of inline HTML.
    const char source[] = "return 1;";
    parse_options options = {false, true, 7};
    parse_result result;
    parse_source(source, strlen(source), &options, &result);
    ASSERT_EQ(result.status, PARSE_OK) << result.message;
    const ast *ret = ast_as_list(result.root)->child[0];
    EXPECT_EQ(ret->kind, AST_RETURN);
    EXPECT_EQ(ret->line, 7u);
    parse_result_free(&result);
}

} // namespace
