--TEST--
How floats print: 14 significant digits, exponent form, INF and NAN
--FILE--
<?php
echo 0.1 + 0.2, "\n";
echo 1e100, "\n";
echo 1 / 3, " ", 2 / 3, "\n";
echo 1e15, " ", 1e14, " ", 1e13, "\n";
echo 0.0001, " ", 0.00001, " ", -1.5e-7, "\n";
echo 123456789012.5, " ", 1.23456789012345678, "\n";
echo 1.0, " ", 100.0, " ", 3.10, " ", 7.0 / 2, "\n";
echo 1e308 * 10, " ", -1e308 * 10, " ", sqrt(-1), " ", INF, "\n";
echo 0.1 + 0.7, " ", (0.1 + 0.7) * 10, " ", (int) ((0.1 + 0.7) * 10), "\n";
$quarter = 1 / 4;
echo "interpolated: " . 2.50 . " $quarter", "\n";
var_dump(0.1 + 0.2, 1e100, 1 / 3, -0.5, 1e-10, 2.5e15, 1e308 * 10, -INF, is_nan(NAN));
echo round(2.5), " ", round(-2.5), " ", round(1.955, 2), " ", floor(-1.5), " ", ceil(-1.5), "\n";
var_dump(round(5), floor(5), abs(-5), abs(-5.5));
--EXPECT--
0.3
1.0E+100
0.33333333333333 0.66666666666667
1.0E+15 1.0E+14 10000000000000
0.0001 1.0E-5 -1.5E-7
123456789012.5 1.2345678901235
1 100 3.1 3.5
INF -INF NAN INF
0.8 8 7
interpolated: 2.5 0.25
float(0.3)
float(1.0E+100)
float(0.33333333333333)
float(-0.5)
float(1.0E-10)
float(2.5E+15)
float(INF)
float(-INF)
bool(true)
3 -3 1.96 -2 -1
float(5)
float(5)
int(5)
float(5.5)
