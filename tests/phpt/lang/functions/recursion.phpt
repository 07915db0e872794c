--TEST--
Recursion: results, mutual recursion, depth, and locals kept apart in each call
--FILE--
<?php
function fact($n) { return $n <= 1 ? 1 : $n * fact($n - 1); }
function fib($n) { return $n < 2 ? $n : fib($n - 1) + fib($n - 2); }
echo fact(10), " ", fib(20), " ", fact(13), "\n";

function is_even($n) { return $n == 0 ? true : is_odd($n - 1); }
function is_odd($n) { return $n == 0 ? false : is_even($n - 1); }
var_dump(is_even(10), is_odd(7), is_even(7));

function depth($n) { return $n == 0 ? 0 : 1 + depth($n - 1); }
echo depth(20000), "\n";

function locals($n) {
    $mine = "level $n";
    if ($n > 0) {
        locals($n - 1);
    }
    echo $mine, "|";
}
locals(3);
echo "\n";

function walk($tree, $indent = '') {
    $out = '';
    foreach ($tree as $name => $children) {
        $out .= $indent . $name . "\n" . walk($children, $indent . '  ');
    }
    return $out;
}
echo walk(array('root' => array('a' => array('a1' => array()), 'b' => array())));
--EXPECT--
3628800 6765 6227020800
bool(true)
bool(true)
bool(false)
20000
level 0|level 1|level 2|level 3|
root
  a
    a1
  b
