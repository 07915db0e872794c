--TEST--
var_dump of every type, nested and empty arrays, and elements that are references
--FILE--
<?php
var_dump(1, -1, 1.5, -0.25, 1e20, "str", "", true, false, null);
var_dump(array());
var_dump(array(1, 'k' => array('nested' => true, 'empty' => array()), "multi\nline"));
$a = array(1, 2);
$r = &$a[1];
var_dump($a);
$x = 5;
$y = &$x;
var_dump($y);
$f = 0.1 + 0.7;
var_dump($f * 10, (int) ($f * 10));
var_dump(array(-1 => array(array())));
--EXPECT--
int(1)
int(-1)
float(1.5)
float(-0.25)
float(1.0E+20)
string(3) "str"
string(0) ""
bool(true)
bool(false)
NULL
array(0) {
}
array(3) {
  [0]=>
  int(1)
  ["k"]=>
  array(2) {
    ["nested"]=>
    bool(true)
    ["empty"]=>
    array(0) {
    }
  }
  [1]=>
  string(10) "multi
line"
}
array(2) {
  [0]=>
  int(1)
  [1]=>
  &int(2)
}
int(5)
float(8)
int(7)
array(1) {
  [-1]=>
  array(1) {
    [0]=>
    array(0) {
    }
  }
}
