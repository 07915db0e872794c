--TEST--
Reading and writing string offsets, and the errors on bad ones
--FILE--
<?php
$s = 'abcdef';
echo $s[0], $s[5], $s{1}, "\n";
echo $s[10], "|\n";
echo $s[-1], "|\n";
echo $s['x'], "|\n";
echo $s['2'], $s[1.9], "|\n";
var_dump(isset($s[2]), isset($s[6]), isset($s['x']), isset($s['1']), isset($s[-1]));
$t = 'abc';
$t[1] = 'X';
$t[5] = '!';
var_dump($t);
$t[0] = 'long';
echo $t, "\n";
$zero = '0ab';
var_dump(empty($zero[0]), empty($zero[1]));
$e = '';
$e['k'] = 'an empty string becomes an array';
var_dump($e);
$n = 'abc';
$n[] = 'd';
echo "not reached\n";
--EXPECTF--
afb

Notice: Uninitialized string offset: 10 in %s on line 4
|

Notice: Uninitialized string offset: -1 in %s on line 5
|

Warning: Illegal string offset 'x' in %s on line 6
a|
c
Notice: String offset cast occurred in %s on line 7
b|
bool(true)
bool(false)
bool(false)
bool(true)
bool(false)
string(6) "aXc  !"
lXc  !
bool(true)
bool(false)
array(1) {
  ["k"]=>
  string(32) "an empty string becomes an array"
}

Fatal error: [] operator not supported for strings in %s on line 21
