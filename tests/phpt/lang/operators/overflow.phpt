--TEST--
32-bit integers: results beyond PHP_INT_MAX become floats
--FILE--
<?php
var_dump(PHP_INT_MAX, PHP_INT_SIZE);
var_dump(PHP_INT_MAX + 1, PHP_INT_MAX * 2, -PHP_INT_MAX - 1, -PHP_INT_MAX - 2);
var_dump(65536 * 65536, 46341 * 46341, 46340 * 46340);
$i = PHP_INT_MAX;
$i++;
var_dump($i);
$j = -PHP_INT_MAX - 1;
$j--;
var_dump($j);
var_dump(-(-PHP_INT_MAX - 1));
var_dump("2147483647" + 0, "2147483648" + 0, "-2147483648" + 0, "-2147483649" + 0);
var_dump(PHP_INT_MAX + 1 - 1);
$k = PHP_INT_MAX;
$k += 1;
var_dump($k);
var_dump(1 << 31, 1 << 30);
--EXPECT--
int(2147483647)
int(4)
float(2147483648)
float(4294967294)
int(-2147483648)
float(-2147483649)
float(4294967296)
float(2147488281)
int(2147395600)
float(2147483648)
float(-2147483649)
float(2147483648)
int(2147483647)
float(2147483648)
int(-2147483648)
float(-2147483649)
float(2147483647)
float(2147483648)
int(-2147483648)
int(1073741824)
