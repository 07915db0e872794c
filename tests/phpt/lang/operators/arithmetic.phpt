--TEST--
Arithmetic on integers, floats, numeric strings, null and booleans
--FILE--
<?php
var_dump(7 + 3, 7 - 10, 6 * 7, 7 / 2, 6 / 3, 7 % 3, -7 % 3, 7 % -3);
var_dump(1.5 + 1, 0.1 * 3, 10 / 4, 2 * 0.5);
var_dump("10" + 5, "1.5" + 1, "1e3" + 1, " 42" + 0, "42abc" + 1, "abc" + 1, "0x1A" + 0, ".5" + 0);
var_dump(null + 1, true + true, false - 1);
var_dump(7.9 % 3, -7.9 % 3, "8" % "3");
var_dump(-"5", -"abc", +"3.0", -null);
var_dump(2 + 3 * 4, (2 + 3) * 4, 10 - 2 - 3, 100 / 10 / 5, 2 * 3 % 4);
var_dump("5" * "4", "2.5" * 2, "3" / "2");
$s = "7";
$s += 1;
var_dump($s);
$t = "1.5";
$t *= 2;
var_dump($t);
--EXPECT--
int(10)
int(-3)
int(42)
float(3.5)
int(2)
int(1)
int(-1)
int(1)
float(2.5)
float(0.3)
float(2.5)
float(1)
int(15)
float(2.5)
float(1001)
int(42)
int(43)
int(1)
int(26)
float(0.5)
int(1)
int(2)
int(-1)
int(1)
int(-1)
int(2)
int(-5)
int(0)
float(3)
int(0)
int(14)
int(20)
int(5)
int(2)
int(2)
int(20)
float(5)
float(1.5)
int(8)
float(3)
