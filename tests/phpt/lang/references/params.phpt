--TEST--
Parameters by reference, functions that return a reference
--FILE--
<?php
function add_one(&$n) { $n++; }
function set_to(&$target, $value) { $target = $value; }
function by_value($n) { $n = 'changed'; return $n; }

$i = 1;
add_one($i);
add_one($i);
echo $i, "\n";

// Passing an undefined variable or element by reference creates it.
set_to($fresh, 'created');
echo $fresh, "\n";
$arr = array();
set_to($arr['k'], 'element');
set_to($arr[], 'appended');
print_r($arr);

$v = 'kept';
echo by_value($v), " ", $v, "\n";

function &first(array &$a) { return $a[0]; }
$data = array(1, 2);
$f = &first($data);
$f = 100;
echo $data[0], "\n";

function swap(&$x, &$y) { $t = $x; $x = $y; $y = $t; }
$p = 'p';
$q = 'q';
swap($p, $q);
echo $p, $q, "\n";

$orig = 1;
$alias = &$orig;
add_one($alias);
echo $orig, "\n";

function fill(array &$list, $n) { for ($i = 0; $i < $n; $i++) { $list[] = $i; } }
$numbers = array();
fill($numbers, 3);
echo implode(',', $numbers), "\n";

// A function's result where a reference is wanted.
$last = end(explode(',', 'a,b,c'));
echo $last, "\n";
--EXPECTF--
3
created
Array
(
    [k] => element
    [0] => appended
)
changed kept
100
qp
2
0,1,2

Strict Standards: Only variables should be passed by reference in %s on line 45
c
