// Statements: every kind, in brace and alternative syntax, with the
// grouping of multi-item statements, tags acting as statements, and the
// end of a script at __halt_compiler().
#include <gtest/gtest.h>

#include "compiler_test_support.h"

namespace {

// Each branch is a pair of condition and body. `elseif` adds a pair to the same node, whereas
// `else if` puts a whole new if inside the else.
TEST(ParseStmt, Conditionals)
{
    // A lone ';' as a body gives an empty stmts, the same as {}, and a single unbraced statement
    // is not wrapped. Falling through leaves `case 1` with its own empty list; the statements
    // belong to case 2 alone. Stray ';' before the first case is skipped.
    check_cases({
        {"if ($a) b();", "(if ($a (call b (args))))"},
        {"if ($a) { b(); } elseif ($c) d(); else if ($e) f(); else { }",
         "(if ($a (stmts (call b (args)))) ($c (call d (args))) "
         "(else (if ($e (call f (args))) (else (stmts)))))"},
        // A dangling else belongs to the inner if.
        {"if ($a) if ($b) c(); else d();",
         "(if ($a (if ($b (call c (args))) (else (call d (args))))))"},
        {"if ($a): b(); elseif ($c): d(); else: e(); f(); endif;",
         "(if ($a (stmts (call b (args)))) ($c (stmts (call d (args)))) "
         "(else (stmts (call e (args)) (call f (args)))))"},
        {"if ($a); if ($a): endif;", "(if ($a (stmts))) (if ($a (stmts)))"},
        {"switch ($a) { case 1: case 2; b(); break; default: c(); }",
         "(switch $a (cases (case 1 (stmts)) (case 2 (stmts (call b (args)) (break _))) "
         "(default (stmts (call c (args))))))"},
        {"switch ($a): ; case 'x': endswitch; switch ($a) {}",
         "(switch $a (cases (case \"x\" (stmts)))) (switch $a (cases))"},
    }, parse_code);
}

// The do node holds its body before its condition, the reverse of while. A foreach holds subject,
// key, value and body, with _ when no key is given.
TEST(ParseStmt, Loops)
{
    // Each part of a for is a list of expressions or _ when empty, so an omitted condition is not
    // the same as an empty list.
    check_cases({
        {"while ($a) $a--; while ($a): b(); endwhile;",
         "(while $a (post-- $a)) (while $a (stmts (call b (args))))"},
        {"do { $a++; } while ($a < 3); do ; while (0);",
         "(do (stmts (post++ $a)) (< $a 3)) (do (stmts) 0)"},
        {"for ($i = 0, $j = 1; $i < 3, $j; $i++, $j++) b();",
         "(for (exprs (= $i 0) (= $j 1)) (exprs (< $i 3) $j) (exprs (post++ $i) (post++ $j)) "
         "(call b (args)))"},
        {"for (;;) { break 2; continue; } for ($i = 0;;): endfor;",
         "(for _ _ _ (stmts (break 2) (continue _))) (for (exprs (= $i 0)) _ _ (stmts))"},
        {"foreach ($a as $v) ; foreach ($a as $k => $v) {} foreach ($a as &$v) {}"
         " foreach ($a as $k => &$v): endforeach;",
         "(foreach $a _ $v (stmts)) (foreach $a $k $v (stmts)) (foreach $a _ (ref $v) (stmts)) "
         "(foreach $a $k (ref $v) (stmts))"},
        {"foreach (f() as $a->b => $c[]) {} foreach (($a) as $v) {}",
         "(foreach (call f (args)) (prop $a \"b\") (dim $c _) (stmts)) "
         "(foreach (paren $a) _ $v (stmts))"},
    }, parse_code);
}

// `static` can open a variable list, a static call or a closure, and the token after it decides
// which.
TEST(ParseStmt, SimpleStatements)
{
    // Static variables and caught exceptions are stored by name as strings, while global keeps
    // variable nodes because `global $$b` has no fixed name. `declare(ticks=1);` has _ for its
    // body, but the enddeclare form has an empty stmts. Empty statements in a list leave nothing
    // behind, so `;; { ; }` gives just the block.
    check_cases({
        // Statements of several items become one node per item.
        {"echo 1; echo 1, $a;", "(echo 1) (stmts (echo 1) (echo $a))"},
        {"print 1;", "(print 1)"},
        {"return; return $a + 1;", "(return _) (return (+ $a 1))"},
        {"global $a, $$b, ${'c'};", "(stmts (global $a) (global (var $b)) (global $c))"},
        {"static $a = 1, $b = -2, $c = array(1, FOO => A::B, +1.5), $d;",
         "(stmts (static \"a\" 1) (static \"b\" (- 2)) "
         "(static \"c\" (array 1 (=> (const FOO) (cconst A \"B\")) (+ 1.5))) (static \"d\" _))"},
        {"static::f(); static function () {};",
         "(scall static \"f\" (args)) (closure static (params) (stmts))"},
        {"unset($a); unset($a, $b[0]->c);",
         "(unset $a) (stmts (unset $a) (unset (prop (dim $b 0) \"c\")))"},
        {"goto end; end: echo 1;", "(goto \"end\") (label \"end\") (echo 1)"},
        {"throw new E('x');", "(throw (new E (args \"x\")))"},
        {"try { a(); } catch (E $e) { b(); } catch (\\F\\G $f) {}",
         "(try (stmts (call a (args))) (catches (catch E \"e\" (stmts (call b (args)))) "
         "(catch \\F\\G \"f\" (stmts))))"},
        {"declare(ticks=1); declare(ticks=1, encoding='UTF-8') { a(); } declare(ticks=2): enddeclare;",
         "(declare (directives (const_decl \"ticks\" 1)) _) "
         "(declare (directives (const_decl \"ticks\" 1) (const_decl \"encoding\" \"UTF-8\")) "
         "(stmts (call a (args)))) (declare (directives (const_decl \"ticks\" 2)) (stmts))"},
        {"const A = 1, B = 'b'; const C = \\D;",
         "(stmts (const_decl \"A\" 1) (const_decl \"B\" \"b\")) (const_decl \"C\" (const \\D))"},
        {";; { ; }", "(stmts)"},
        {"namespace { echo 1; }", "(stmts (echo 1))"},
    }, parse_code);
}

TEST(ParseStmt, TagsAndInlineHtml)
{
    // The newline directly after a closing tag belongs to the tag, so the first case has no echo
    // of "\n" at its end.
    check_cases({
        // "?>" ends a statement; inline HTML and "<?=" are echoes.
        {"<?php echo 1 ?>x<?= $a ?>\n", "(stmts (echo 1) (echo \"x\") (echo $a))"},
        {"<?php if ($a): ?>yes<?php else: ?>no<?php endif ?>",
         "(stmts (if ($a (stmts (echo \"yes\"))) (else (stmts (echo \"no\")))))"},
        {"text only", "(stmts (echo \"text only\"))"},
        {"", "(stmts)"},
    }, [](const std::string &source) { return parse_source_dump(source); });
    // The second argument makes the short `<?` tag open code.
    EXPECT_EQ(parse_source_dump("<? echo 1;", true), "(stmts (echo 1))");
}

// The bytes after the ';' could not be parsed, so success shows that reading stops there. The
// count is in bytes from the start of the source, tag included: 14 up to the keyword plus 18 for
// `__halt_compiler();` gives 32, which is the space before \x01.
TEST(ParseStmt, HaltCompilerEndsTheScript)
{
    // The offset is that of the data after the ';' (or after "?>\n").
    EXPECT_EQ(parse_source_dump("<?php echo 1; __halt_compiler(); \x01 } garbage"),
              "(stmts (echo 1) (halt_compiler 32))");
    // The keyword ignores case. 24 bytes come before the closing tag, and the tag with its newline
    // adds 3, so DATA starts at 27.
    EXPECT_EQ(parse_source_dump("<?php __HALT_COMPILER() ?>\nDATA"), "(stmts (halt_compiler 27))");
}

} // namespace
