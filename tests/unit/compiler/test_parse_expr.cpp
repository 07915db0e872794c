// Expressions: precedence and associativity as PHP 5.4 has them, the
// binding of '=' to the variable before it, variables, members, static
// members and calls with 5.4's binding, and the built-in constructs.
#include <gtest/gtest.h>

#include "compiler_test_support.h"

namespace {

// Each dump puts the operator first and then its operands, with _ for one left out, as in the
// short ternary. The word operators produce the same nodes as the symbols and differ only in how
// tightly they bind: `$a = $b or $c` assigns $b alone, while `$a = $b || $c` assigns the result of
// the test. Likewise <> becomes !=.
TEST(ParseExpr, PrecedenceAndAssociativity)
{
    // '.', '+' and '-' share one level and group to the left, so `$a . $b + $c` joins before it
    // adds, while << binds looser than +. Comparisons such as < bind tighter than == and !=. A
    // plain '=' takes the whole expression on its right, but `=&` stops after the variable: in `$a
    // = & $b[0] + 1` the addition is applied to the result of the assignment.
    check_cases({
        {"$a = 1 + 2 * 3;", "(= $a (+ 1 (* 2 3)))"},
        {"1 - 2 - 3; $a . $b + $c;", "(- (- 1 2) 3) (+ (. $a $b) $c)"},
        {"$a % $b / $c * $d;", "(* (/ (% $a $b) $c) $d)"},
        {"$a << 1 + 2; $a >> $b << $c;", "(<< $a (+ 1 2)) (<< (>> $a $b) $c)"},
        {"$a == $b < $c; $a !== $b >= $c; $a <> $b > $c;",
         "(== $a (< $b $c)) (!== $a (>= $b $c)) (!= $a (> $b $c))"},
        {"$a & $b | $c ^ $d; $a | $b && $c;", "(| (& $a $b) (^ $c $d)) (&& (| $a $b) $c)"},
        {"$a && $b || $c && $d;", "(|| (&& $a $b) (&& $c $d))"},
        {"$a or $b xor $c and $d;", "(|| $a (xor $b (&& $c $d)))"},
        {"$a = $b or $c; $a = $b || $c;", "(|| (= $a $b) $c) (= $a (|| $b $c))"},
        // The ternary operator is left-associative in PHP.
        {"$a ? $b : $c ? $d : $e;", "(? (? $a $b $c) $d $e)"},
        {"$a ?: $b ?: $c;", "(? (? $a _ $b) _ $c)"},
        {"$a ? $b ? 1 : 2 : 3; $a || $b ? $c : $d = 1;",
         "(? $a (? $b 1 2) 3) (? (|| $a $b) $c (= $d 1))"},
        {"$a = $b ? $c : $d;", "(= $a (? $b $c $d))"},
        // '!' binds looser than instanceof, the other prefix operators tighter.
        {"!$a instanceof B; -$a instanceof B; !$a * 2; -$a * 2;",
         "(! (instanceof $a B)) (instanceof (- $a) B) (* (! $a) 2) (* (- $a) 2)"},
        {"~$a + 1; (int) $a . 'x'; @$a[0] + 1; + - $a;",
         "(+ (~ $a) 1) (. (cast int $a) \"x\") (+ (@ (dim $a 0)) 1) (+ (- $a))"},
        {"$a instanceof $b; new Foo instanceof Foo; $a instanceof static;",
         "(instanceof $a $b) (instanceof (new Foo _) Foo) (instanceof $a static)"},
        // '=' takes the variable just before it, whatever precedes it.
        {"!$a = f(); $a + $b = 5; $a = $b += $c .= 1; -$a = 1;",
         "(! (= $a (call f (args)))) (+ $a (= $b 5)) (= $a (+= $b (.= $c 1))) (- (= $a 1))"},
        {"$a -= 1; $a *= 1; $a /= 1; $a %= 1; $a &= 1; $a |= 1; $a ^= 1; $a <<= 1; $a >>= 1;",
         "(-= $a 1) (*= $a 1) (/= $a 1) (%= $a 1) (&= $a 1) (|= $a 1) (^= $a 1) (<<= $a 1) "
         "(>>= $a 1)"},
        {"$a = &$b; $a = &new Foo; $a =& f()->g; $a = & $b[0] + 1;",
         "(=& $a $b) (=& $a (new Foo _)) (=& $a (prop (call f (args)) \"g\")) (+ (=& $a (dim $b 0)) 1)"},
        // print binds looser than every operator but and, xor, or.
        {"print $a and $b; 1 + print 2 + 3; $a = print $b ? 1 : 2;",
         "(&& (print $a) $b) (+ 1 (print (+ 2 3))) (= $a (print (? $b 1 2)))"},
        // include and require take everything up to the end of the expression.
        {"include 'a' . 'b'; include_once $a or die(); require $a; require_once $b;",
         "(include (. \"a\" \"b\")) (include_once (|| $a (exit _))) (require $a) (require_once $b)"},
        {"$a++ + ++$b; -$a--; --$a[0]; $a->b++;",
         "(+ (post++ $a) (pre++ $b)) (- (post-- $a)) (pre-- (dim $a 0)) (post++ (prop $a \"b\"))"},
        {"clone $a->b; clone new Foo; @clone $a;",
         "(clone (prop $a \"b\")) (clone (new Foo _)) (@ (clone $a))"},
    }, parse_code);
}

// Several spellings fold into one kind: integer gives int, boolean gives bool, float and real give
// double, and binary gives string. Code that reads the tree therefore has one kind to handle for
// each target type.
TEST(ParseExpr, Casts)
{
    EXPECT_EQ(parse_code("(integer)$a; (bool)$a; (boolean)$a; (float)$a; (double)$a; (real)$a;"
                         "(string)$a; (binary)$a; (array)$a; (object)$a; (unset)$a;"),
              "(cast int $a) (cast bool $a) (cast bool $a) (cast double $a) (cast double $a) "
              "(cast double $a) (cast string $a) (cast string $a) (cast array $a) "
              "(cast object $a) (cast unset $a)");
}

// A plain member name is stored as a string and a variable one as a node, so `$a->b` and `$a->$b`
// differ only in that operand. A constant string in braces folds to the plain form: ${'a'} is the
// same tree as $a. The empty offset `[]` shows as _.
TEST(ParseExpr, VariablesAndMembers)
{
    // `A::$b[0]` is an offset applied to the property "b", but adding `()` turns the same tokens
    // into a call whose method is named by $b[0]. The parser can choose between the two only after
    // it has read the offsets and seen whether '(' follows. In `A::$b->c()` the parenthesis comes
    // after ->c, so $b remains a property. A name written as `namespace\FOO` is stored as \FOO,
    // and spaces or comments around a backslash vanish.
    check_cases({
        {"$$a; $$$a; ${'a'}; ${$a . 'b'};", "(var $a) (var (var $a)) $a (var (. $a \"b\"))"},
        // Indirection spans the offsets: $$a[0] is ${$a[0]}.
        {"$$a[0]; ${$a}[0]; $a[0]{1}[];",
         "(var (dim $a 0)) (dim (var $a) 0) (dim (dim (dim $a 0) 1) _)"},
        // After ->, a variable takes its offsets with it; a name does not.
        {"$a->b; $a->$b; $a->{'b'}; $a->$b[0]; $a->b[0]; $a->b{0};",
         "(prop $a \"b\") (prop $a $b) (prop $a \"b\") (prop $a (dim $b 0)) (dim (prop $a \"b\") 0) "
         "(dim (prop $a \"b\") 0)"},
        {"$a->b->c[1]->d; $a->list; $a->class();",
         "(prop (dim (prop (prop $a \"b\") \"c\") 1) \"d\") (prop $a \"list\") "
         "(mcall $a \"class\" (args))"},
        {"$a->b(); $a->$b(); $a->{'b'}(1); $a->b()[0]->c(); $a->b()->c[0];",
         "(mcall $a \"b\" (args)) (mcall $a $b (args)) (mcall $a \"b\" (args 1)) "
         "(mcall (dim (mcall $a \"b\" (args)) 0) \"c\" (args)) "
         "(dim (prop (mcall $a \"b\" (args)) \"c\") 0)"},
        // A call after an offset calls the value, it is no method call.
        {"$a->b[0](); $a->$b[0]();",
         "(call (dim (prop $a \"b\") 0) (args)) (mcall $a (dim $b 0) (args))"},
        // Static members: offsets belong to the property, but before '(' the
        // whole variable names the method.
        {"A::$b; A::$b[0][1]; A::$$b; A::$$b[0]; A::${'b'};",
         "(sprop A \"b\") (dim (dim (sprop A \"b\") 0) 1) (sprop A $b) (sprop A (dim $b 0)) "
         "(sprop A \"b\")"},
        {"A::$b(); A::$b[0](); A::f(); A::{'f'}(); A::f()[0]; A::$b->c();",
         "(scall A $b (args)) (scall A (dim $b 0) (args)) (scall A \"f\" (args)) "
         "(scall A \"f\" (args)) (dim (scall A \"f\" (args)) 0) (mcall (sprop A \"b\") \"c\" (args))"},
        {"A::C; static::C; self::$a; parent::f(); $c::f(); $c[0]::$a; $c::C; ${'c'}::f();",
         "(cconst A \"C\") (cconst static \"C\") (sprop self \"a\") (scall parent \"f\" (args)) "
         "(scall $c \"f\" (args)) (sprop (dim $c 0) \"a\") (cconst $c \"C\") (scall $c \"f\" (args))"},
        {"FOO; \\FOO; namespace\\FOO; A\\B\\C; A \\ /* x */ B; \\A\\B::c();",
         "(const FOO) (const \\FOO) (const \\FOO) (const A\\B\\C) (const A\\B) "
         "(scall \\A\\B \"c\" (args))"},
    }, parse_code);
}

// `new Foo` and `new Foo()` stay distinct, the first with _ for its arguments and the second with
// an empty args node, so readers of the tree must accept both.
TEST(ParseExpr, Calls)
{
    // After `new`, a variable with its offsets and members names the class: `new $a['b']->c(2)`
    // reads the class from $a['b']->c and passes 2 to the constructor, rather than calling a
    // method c. A paren node is kept around a variable or a call even though it changes no
    // grouping. A bare `(new Foo)` has none, but with members added one wraps the whole chain.
    check_cases({
        {"f(); f(1, $a); \\strlen($a); namespace\\f(); f(&$a, g());",
         "(call f (args)) (call f (args 1 $a)) (call \\strlen (args $a)) (call \\f (args)) "
         "(call f (args (ref $a) (call g (args))))"},
        {"$f(); $f[0](1); $$f(); $f()[0]; f()[0][1]->g()[2];",
         "(call $f (args)) (call (dim $f 0) (args 1)) (call (var $f) (args)) "
         "(dim (call $f (args)) 0) (dim (mcall (dim (dim (call f (args)) 0) 1) \"g\" (args)) 2)"},
        // A variable in parentheses is an expression: passed by value.
        {"f(($a)); ($a->b); (f());",
         "(call f (args (paren $a))) (paren (prop $a \"b\")) (paren (call f (args)))"},
        {"new Foo; new Foo(); new Foo(1); new static; new self(); new $a; new $a['b']->c(2);",
         "(new Foo _) (new Foo (args)) (new Foo (args 1)) (new static _) (new self (args)) "
         "(new $a _) (new (prop (dim $a \"b\") \"c\") (args 2))"},
        {"new A::$b; new $a::$b->c; new \\A\\B;",
         "(new (sprop A \"b\") _) (new (prop (sprop $a \"b\") \"c\") _) (new \\A\\B _)"},
        // (new Foo) takes members and offsets (new in 5.4) and is then no variable.
        {"(new Foo)->bar(); (new Foo)['x']->y; (new Foo);",
         "(paren (mcall (new Foo _) \"bar\" (args))) (paren (prop (dim (new Foo _) \"x\") \"y\")) "
         "(new Foo _)"},
    }, parse_code);
}

// Skipped items in list() are held as _ so that later ones keep their positions. A trailing comma
// adds such a slot in list() but nothing in array(), and an empty list() still holds one _ where
// array() has no children.
TEST(ParseExpr, BuiltinConstructs)
{
    // With three arguments isset nests to the left, as ((a && b) && c). `exit` and `exit()` give
    // the same tree, unlike the two forms of new. Magic constants stay as named nodes with no
    // value filled in, even __LINE__. 2147483648 is one more than a signed 32-bit integer can
    // hold, so it becomes a float.
    check_cases({
        {"array(); array(1, 'a' => 2, &$b, 'c' => &$d,); [1, [2 => 3]];",
         "(array) (array 1 (=> \"a\" 2) (ref $b) (=> \"c\" (ref $d))) (array 1 (array (=> 2 3)))"},
        {"list($a, , list($b, $c[])) = $d; list() = $a; list($a,) = $b;",
         "(= (list $a _ (list $b (dim $c _))) $d) (= (list _) $a) (= (list $a _) $b)"},
        {"$a = list($b) = $c;", "(= $a (= (list $b) $c))"},
        // isset(a, b) is isset(a) && isset(b).
        {"isset($a); isset($a, $b[0], $c->d); empty($a->b);",
         "(isset $a) (&& (&& (isset $a) (isset (dim $b 0))) (isset (prop $c \"d\"))) "
         "(empty (prop $a \"b\"))"},
        {"exit; exit(); exit(1); die('x'); exit(1) + 2;",
         "(exit _) (exit _) (exit 1) (exit \"x\") (+ (exit 1) 2)"},
        {"eval('1;');", "(eval \"1;\")"},
        {"__LINE__; __FILE__; __DIR__; __CLASS__; __TRAIT__; __METHOD__; __FUNCTION__; __NAMESPACE__;",
         "__LINE__ __FILE__ __DIR__ __CLASS__ __TRAIT__ __METHOD__ __FUNCTION__ __NAMESPACE__"},
        {"1; 1.5; 'a'; 0x10; 2147483648;", "1 1.5 \"a\" 16 2147483648.0"},
    }, parse_code);
}

// Captured variables go into a uses node, with & marking those taken by reference; without a use
// clause the node is absent rather than empty.
TEST(ParseExpr, Closures)
{
    // A closure is an ordinary operand, so its closing brace does not end the statement and `.
    // 'x'` still applies to it. A named function inside its body stays in that body's statement
    // list.
    check_cases({
        {"$f = function ($a) use ($b, &$c) { return $a; };",
         "(= $f (closure (params (param $a)) (uses $b &$c) (stmts (return $a))))"},
        {"static function &() {}; function () {} . 'x';",
         "(closure static & (params) (stmts)) (. (closure (params) (stmts)) \"x\")"},
        {"f(function () { function g() {} });",
         "(call f (args (closure (params) (stmts (function g (params) (stmts))))))"},
    }, parse_code);
}

} // namespace
