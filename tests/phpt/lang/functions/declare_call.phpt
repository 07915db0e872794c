--TEST--
Function declaration and call: use before declaration, defaults, return values, extra arguments
--FILE--
<?php
echo early(2), "\n";
function early($x) { return $x * 2; }

function greet($name, $greeting = 'Hello', $punct = '!') {
    return "$greeting, $name$punct";
}
echo greet('Ann'), "\n", greet('Bob', 'Hi'), "\n", greet('Cy', 'Hey', '?'), "\n";

function defaults($a = array(1, 2), $b = null, $c = PHP_INT_MAX, $d = -1, $e = 1.5, $f = "str", $g = true) {
    return count($a) . var_export($b, true) . $c . $d . $e . $f . $g;
}
echo defaults(), "\n";
echo defaults(array(), 'b'), "\n";

function nothing() {}
function bare_return() { return; }
function early_return($x) {
    if ($x) {
        return 'early';
    }
    echo "(fell through)";
    return 'late';
}
var_dump(nothing(), bare_return());
echo early_return(true), " ", early_return(false), "\n";

function extra($a) {
    return func_num_args() . ':' . implode(',', func_get_args()) . ':' . func_get_arg(1);
}
echo extra(1, 2, 3), "\n";
function no_params() { return func_get_args(); }
var_dump(no_params());

echo GREET('Upper Case'), " ", Early(5), "\n";

function order($a, $b, $c) { return "$a$b$c"; }
function arg($v) { echo "($v)"; return $v; }
echo order(arg(1), arg(2), arg(3)), "\n";
function typed(array $list = null) { return $list === null ? 'null default' : count($list); }
echo typed(), " ", typed(array(1, 2)), "\n";
--EXPECT--
4
Hello, Ann!
Hi, Bob!
Hey, Cy?
2NULL2147483647-11.5str1
0'b'2147483647-11.5str1
NULL
NULL
early (fell through)late
3:1,2,3:2
array(0) {
}
Hello, Upper Case! 10
(1)(2)(3)123
null default 2
