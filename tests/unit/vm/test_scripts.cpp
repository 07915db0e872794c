/*
** test_scripts.cpp: PHP source compiled by the engine's own compiler and
** run: the executor and the code generator agreeing on what the ops of
** whole programs mean, notices and their lines included.
*/
#include "vm_env.h"

// Feeds PHP source to the engine's compiler and runs the result as the main script. run_php()
// joins the two steps, and the table-driven test goes through the rows of scripts in order,
// comparing printed and raised text exactly. The last test covers a script that ends in a fatal
// error, where the false from run_php() is checked too.
class Scripts : public VmTest {
protected:
    /* Compiles `code` (PHP without the opening tag, as eval() takes it)
    ** and runs it as the main script. */
    bool run_php(const char *code)
    {
        zval source;
        // volatile because zend_try uses setjmp: after a bailout an ordinary local changed inside
        // could hold an undefined value. It stays NULL when compiling fails, and then nothing is
        // run.
        zend_op_array *volatile op_array = NULL;

        // The 0 means no copy, so the zval borrows the caller's text and must not be destroyed
        // here.
        ZVAL_STRING(&source, code, 0);
        zend_try {
            op_array = zend_compile_string(&source, (char *) "script.php", tsrm_ls);
        } zend_end_try();
        return op_array && run(op_array);
    }
};

// Constants last for the whole request too, so a new row needs names of its own for them. In the
// row with a switch inside a for loop, 0 is printed, 1 continues the loop, 2 is printed and 3
// leaves it with $i still 3, which gives 02|3.
static const struct {
    const char *code;
    const char *output;
    const char *errors;
} scripts[] = {
    {"$a = 1 + 2; $b = $a; $b .= 'x'; $c = &$a; $c++; echo \"$a $b\";", "4 3x", ""},
    {"function f($x, $y = 10) { return $x * $y; } echo f(4), ' ', F(2, 3);", "40 6", ""},
    {"function fib($n) { return $n < 2 ? $n : fib($n - 1) + fib($n - 2); } echo fib(20);",
     "6765", ""},
    {"function inc(&$n) { $n++; } $i = 1; inc($i); inc($i); echo $i;", "3", ""},
    {"function c() { static $n = 0; return ++$n; } c(); c(); echo c();", "3", ""},
    {"$g = 'G'; function h() { global $g; $g .= '!'; return $GLOBALS['g']; } echo h();", "G!", ""},
    {"$a = array(1, 'k' => 2, 3); foreach ($a as $k => $v) { echo \"$k:$v \"; }",
     "0:1 k:2 1:3 ", ""},
    {"$a = [1, 2, 3]; foreach ($a as &$v) { $v *= 2; } unset($v); echo implode(',', $a);",
     "2,4,6", ""},
    {"foreach ([1, 2, 3] as $x) { foreach ([1, 2, 3] as $y) {"
     " if ($y > $x) continue 2; if ($x == 3) break 2; echo $x, $y; } } echo '.';",
     "112122.", ""},
    {"for ($i = 0; $i < 5; $i++) { switch ($i) { case 1: continue 2; case 3: break 2;"
     " default: echo $i; } } echo '|', $i;",
     "02|3", ""},
    {"$i = 0; a: $i++; if ($i < 3) goto a; echo $i;", "3", ""},
    {"list($x, list($y, $z)) = array(1, array(2, 3)); echo $x + $y + $z;", "6", ""},
    {"$s = 'abc'; $s[1] = 'X'; $s[5] = '!'; echo $s, strlen($s);", "aXc  !6", ""},
    {"$m['a']['b'] = 1; $m['a']['c'] = 2; echo count($m['a']), isset($m['a']['b']),"
     " empty($m['x']), isset($m['a']['z']) ? 'y' : 'n';",
     "211n", ""},
    {"$a = [1, 2, 3]; unset($a[1]); echo implode(',', array_keys($a));", "0,2", ""},
    {"define('ONE', 1); const TWO = 2; echo ONE + TWO, PHP_EOL === \"\\n\" ? '' : '?';", "3", ""},
    {"$n = null; echo $n ?: 'default', ' ', (0 || 'x') ? 'T' : 'F', (1 && 0) ? 'T' : 'F';",
     "default TF", ""},
    {"$name = 'World'; $arr = ['k' => 'v']; echo \"Hello {$name}! {$arr['k']} $arr[k]\";",
     "Hello World! v v", ""},
    {"echo $undefined;\n$x = [];\necho $x['nope'], $x[3];\n",
     "",
     "Notice: Undefined variable: undefined on line 1\n"
     "Notice: Undefined index: nope on line 3\n"
     "Notice: Undefined offset: 3 on line 3\n"},
    {"echo @$u['x'], 'after';", "after", ""},
    {"$v = 'a'; $$v = 'b'; echo $a;", "b", ""},
    {"function r() { return 5; } $x = &r(); echo $x;", "5",
     "Strict Standards: Only variables should be assigned by reference on line 1\n"},
    {"echo intval('12abc') + (int) 3.9, (string) true, (bool) '0' ? 'T' : 'F';", "151F", ""},
    {"$r = eval('return 6 * 7;'); echo $r;", "42", ""},
    /* every row runs in the same request: the functions' names differ */
    {"function k() { echo 'k'; } if (true) { function g() { echo 'g'; } } g(); k();", "gk", ""},
    {"echo 'a'; exit('b'); echo 'c';", "ab", ""},
};

TEST_F(Scripts, ProgramsPrintWhatPhpPrints)
{
    for (auto script : scripts) {
        // The result is ignored: a row that does not compile shows up as a difference in the text
        // below.
        run_php(script.code);
        EXPECT_EQ(script.output, output()) << script.code;
        EXPECT_EQ(script.errors, errors()) << script.code;
    }
}

TEST_F(Scripts, UndefinedFunctionsEndTheScript)
{
    EXPECT_FALSE(run_php("echo 'a';\nnope();\necho 'b';"));
    EXPECT_EQ("a", output());
    EXPECT_EQ("Fatal error: Call to undefined function nope() on line 2\n", errors());
}
