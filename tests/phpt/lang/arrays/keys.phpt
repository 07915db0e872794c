--TEST--
Array keys: which become integers, overwriting, and where [] appends
--FILE--
<?php
$a = array(
    "1" => 'string one',
    "01" => 'zero one',
    "1.5" => 'string float',
    "-5" => 'negative string',
    "-0" => 'minus zero',
    " 2" => 'space two',
    true => 'true',
    false => 'false',
    null => 'null',
    2.7 => 'float',
    -1.9 => 'negative float',
    "2147483647" => 'max',
    "2147483648" => 'beyond max',
);
var_dump($a);

$b = array(5 => 'a', 'b', '10' => 'c', 'd');
echo implode(',', array_keys($b)), "\n";
$c = array(-5 => 'a');
$c[] = 'b';
echo implode(',', array_keys($c)), "\n";
$d = array(3 => 'x', -10 => 'y');
$d[] = 'z';
echo implode(',', array_keys($d)), "\n";
$e = array(1, 2, 3);
unset($e[2]);
$e[] = 'after unset';
echo implode(',', array_keys($e)), "\n";
$short = [1, 'k' => [2, 3], []];
echo count($short), count($short['k']), count($short[1]), "\n";

$f = array(PHP_INT_MAX => 'max');
$f[] = 'no room';
var_dump(count($f));
$g = array();
$g[array()] = 1;
var_dump(count($g));
$i = 5;
$i[0] = 1;
var_dump($i, $i[0]);
$n = null;
$n['a']['b'] = 1;
$no = false;
$no[] = 'x';
echo count($n), count($n['a']), count($no), "\n";
--EXPECTF--
array(12) {
  [1]=>
  string(4) "true"
  ["01"]=>
  string(8) "zero one"
  ["1.5"]=>
  string(12) "string float"
  [-5]=>
  string(15) "negative string"
  ["-0"]=>
  string(10) "minus zero"
  [" 2"]=>
  string(9) "space two"
  [0]=>
  string(5) "false"
  [""]=>
  string(4) "null"
  [2]=>
  string(5) "float"
  [-1]=>
  string(14) "negative float"
  [2147483647]=>
  string(3) "max"
  ["2147483648"]=>
  string(10) "beyond max"
}
5,6,10,11
-5,0
3,-10,4
0,1,3
320

Warning: Cannot add element to the array as the next element is already occupied in %s on line 35
int(1)

Warning: Illegal offset type in %s on line 38
int(0)

Warning: Cannot use a scalar value as an array in %s on line 41
int(5)
NULL
111
