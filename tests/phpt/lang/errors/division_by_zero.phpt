--TEST--
Division and modulo by zero: a warning and false
--FILE--
<?php
var_dump(1 / 0);
var_dump(1 % 0);
var_dump(0 / 0);
var_dump(1.5 / 0.0);
$zero = "0";
var_dump(10 / $zero);
var_dump(@(1 / 0));
var_dump(fmod(1, 0));
var_dump(10 % 3.5);
var_dump(5 % 0.5);
$n = 4;
$n /= 0;
var_dump($n);
echo "still running\n";
--EXPECTF--

Warning: Division by zero in %s on line 2
bool(false)

Warning: Division by zero in %s on line 3
bool(false)

Warning: Division by zero in %s on line 4
bool(false)

Warning: Division by zero in %s on line 5
bool(false)

Warning: Division by zero in %s on line 7
bool(false)
bool(false)
float(NAN)
int(1)

Warning: Division by zero in %s on line 11
bool(false)

Warning: Division by zero in %s on line 13
bool(false)
still running
