--TEST--
Assignment as an expression, compound assignment, variable variables, isset, unset, empty
--FILE--
<?php
$a = $b = 3;
echo $a, $b, "\n";
echo ($c = 4) + 1, " ", $c, "\n";
$name = 'dyn';
$$name = 'by name';
echo $dyn, "\n";
${'with space'} = 'odd names work';
echo ${'with space'}, "\n";
${'d' . 'yn'} .= '!';
echo $dyn, "\n";
$Var = 'upper';
$var = 'lower';
echo $Var, " ", $var, "\n";
$n = 10;
$n += 5; echo $n, " ";
$n -= 3; echo $n, " ";
$n *= 2; echo $n, " ";
$n /= 8; echo $n, " ";
$n %= 2; echo $n, " ";
$n .= "x"; echo $n, " ";
$n = 6;
$n &= 3; echo $n, " ";
$n |= 8; echo $n, " ";
$n ^= 1; echo $n, " ";
$n <<= 2; echo $n, " ";
$n >>= 1; echo $n, "\n";
var_dump($n /= 4);
$z = null;
var_dump(isset($a), isset($z), isset($undefined), isset($a, $b), isset($a, $z));
unset($a);
var_dump(isset($a));
unset($never_set);
$zero = "0";
$zero_float = "0.0";
$none = array();
var_dump(empty($z), empty($undefined), empty($b), empty($zero), empty($zero_float), empty($none), empty($c));
--EXPECT--
33
5 4
by name
odd names work
by name!
upper lower
15 12 24 3 1 1x 2 10 11 44 22
float(5.5)
bool(true)
bool(false)
bool(false)
bool(true)
bool(false)
bool(false)
bool(true)
bool(true)
bool(false)
bool(true)
bool(false)
bool(true)
bool(false)
