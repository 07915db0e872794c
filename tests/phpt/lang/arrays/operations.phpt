--TEST--
Array union, comparison, isset against array_key_exists, nested creation, count
--FILE--
<?php
$a = array('a' => 1, 'b' => 2);
$b = array('b' => 'B', 'c' => 'C', 0 => 'zero');
print_r($a + $b);
$a += array('z' => 26, 'a' => 'ignored');
echo implode(',', array_keys($a)), " ", $a['a'], "\n";
var_dump(
    array(1, 2) == array(1, 2),
    array(1, 2) === array(2 => 1),
    array('x' => 1, 'y' => 2) == array('y' => 2, 'x' => 1),
    array('x' => 1, 'y' => 2) === array('y' => 2, 'x' => 1),
    array("1" => 'a') === array(1 => 'a'),
    array(0) == array(false),
    array(1, 2) != array(1, 3),
    array('1') == array(1),
    array('1') === array(1)
);
$n = array('k' => null);
var_dump(isset($n['k']), array_key_exists('k', $n), isset($n['nope']));
$nested = array();
$nested['a']['b']['c'] = 'deep';
$nested['a']['list'][] = 1;
$nested['a']['list'][] = 2;
echo count($nested), count($nested['a']), count($nested['a']['list']), " ", $nested['a']['b']['c'], "\n";
unset($nested['a']['b']);
var_dump(isset($nested['a']['b']['c']), count($nested['a']));
echo count(array(1, array(2, 3))), " ", count(array(1, array(2, 3)), COUNT_RECURSIVE), "\n";
var_dump(array() == false, array(0) == true, (bool) array(array()));
$arr = array(3 => 'x');
echo "Array: " . $arr, "\n";
--EXPECTF--
Array
(
    [a] => 1
    [b] => 2
    [c] => C
    [0] => zero
)
a,b,z 1
bool(true)
bool(false)
bool(true)
bool(false)
bool(true)
bool(true)
bool(true)
bool(true)
bool(false)
bool(false)
bool(true)
bool(false)
122 deep
bool(false)
int(1)
2 4
bool(true)
bool(true)
bool(true)

Notice: Array to string conversion in %s on line 30
Array: Array
