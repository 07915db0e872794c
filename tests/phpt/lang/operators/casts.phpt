--TEST--
Casts and the conversion functions
--FILE--
<?php
var_dump((int) 3.99, (int) -3.99, (int) "12abc", (int) "abc", (int) " 12", (int) "1e3", (int) "0x1A", (int) "012", (int) true, (int) null, (int) "9999999999", (int) "-9999999999");
var_dump((float) "1.5abc", (float) "abc", (float) "1e3", (float) ".5", (float) 3, (double) "2", (real) "-0.5");
var_dump((bool) "0", (bool) "", (bool) "0.0", (bool) " ", (bool) "false", (bool) array(), (bool) array(0), (bool) 0.0, (bool) -1, (bool) null);
var_dump((string) 1.0, (string) 0.5, (string) (0.1 + 0.2), (string) true, (string) false, (string) null, (string) 1e25, (string) -7);
var_dump((array) 1, (array) null, (array) "s");
var_dump((integer) "7", (boolean) 1, (unset) 5);
var_dump(intval("42", 8), intval("0x1A", 16), intval("012", 0), intval("101", 2), intval(42.99), floatval("3.14abc"), strval(7));
var_dump(gettype(1), gettype(1.0), gettype("s"), gettype(true), gettype(null), gettype(array()));
$v = "123";
settype($v, "integer");
var_dump($v);
$arr = array(1);
echo (string) $arr, "\n";
--EXPECTF--
int(3)
int(-3)
int(12)
int(0)
int(12)
int(1)
int(0)
int(12)
int(1)
int(0)
int(2147483647)
int(-2147483648)
float(1.5)
float(0)
float(1000)
float(0.5)
float(3)
float(2)
float(-0.5)
bool(false)
bool(false)
bool(true)
bool(true)
bool(true)
bool(false)
bool(true)
bool(false)
bool(true)
bool(false)
string(1) "1"
string(3) "0.5"
string(3) "0.3"
string(1) "1"
string(0) ""
string(0) ""
string(7) "1.0E+25"
string(2) "-7"
array(1) {
  [0]=>
  int(1)
}
array(0) {
}
array(1) {
  [0]=>
  string(1) "s"
}
int(7)
bool(true)
NULL
int(34)
int(26)
int(10)
int(5)
int(42)
float(3.14)
string(1) "7"
string(7) "integer"
string(6) "double"
string(6) "string"
string(7) "boolean"
string(4) "NULL"
string(5) "array"
int(123)

Notice: Array to string conversion in %s on line 14
Array
