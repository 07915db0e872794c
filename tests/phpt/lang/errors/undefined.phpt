--TEST--
Notices for undefined variables, indexes and offsets; where none is given
--FILE--
<?php
echo $nope, "|\n";
$arr = array('a' => 1, 5 => 'five');
echo $arr['missing'], "|\n";
echo $arr[7], "|\n";
echo $arr['5'], $arr["05"], "|\n";
echo $arr['a']['sub'], "|\n";
$x = $undefined_too + 1;
echo $x, "\n";
$count = 0;
$count += $also_undefined;
$list[] = 'auto-vivified';
$auto['key'] = 'also fine';
echo count($list), count($auto), "\n";
var_dump(isset($nope), empty($nope), isset($arr['missing']), isset($arr['a']['x']));
$nested = array('l1' => array());
echo $nested['l1']['l2'], "|\n";
echo $undefined_arr['k'], "|\n";
function scope() { return $outside; }
$outside = 'global';
var_dump(scope());
--EXPECTF--

Notice: Undefined variable: nope in %s on line 2
|

Notice: Undefined index: missing in %s on line 4
|

Notice: Undefined offset: 7 in %s on line 5
|
five
Notice: Undefined index: 05 in %s on line 6
|
|

Notice: Undefined variable: undefined_too in %s on line 8
1

Notice: Undefined variable: also_undefined in %s on line 11
11
bool(false)
bool(true)
bool(false)
bool(false)

Notice: Undefined index: l2 in %s on line 17
|

Notice: Undefined variable: undefined_arr in %s on line 18
|

Notice: Undefined variable: outside in %s on line 19
NULL
