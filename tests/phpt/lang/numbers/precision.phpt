--TEST--
The precision setting governs how floats print, also when changed at run time
--INI--
precision=5
--FILE--
<?php
echo M_PI, " ", 1 / 3, " ", 123456.0, " ", 1234567.0, " ", 12345.0, "\n";
var_dump(M_PI);
echo ini_get('precision'), "\n";
ini_set('precision', 17);
echo 0.1, " ", 0.1 + 0.2, "\n";
var_dump(0.5);
--EXPECT--
3.1416 0.33333 1.2346E+5 1.2346E+6 12345
float(3.1416)
5
0.10000000000000001 0.30000000000000004
float(0.5)
