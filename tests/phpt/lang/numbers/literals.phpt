--TEST--
Integer literals (decimal, octal, hex, binary), float literals, and literals too big for an int
--FILE--
<?php
var_dump(0755, 0xFF, 0XfF, 0b101, 0B11, -0x10, 0789, 007, 0x00000000FF);
var_dump(1.5, .5, 1., 1e3, 1E-3, 2.5e+2, 0.0);
var_dump(0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000);
var_dump(2147483647, 2147483648, 020000000000);
var_dump(0b1111111111111111111111111111111, 0b11111111111111111111111111111111);
var_dump(is_int(0x10), is_float(1e3), is_float(10000000000), is_int(-2147483647));
--EXPECT--
int(493)
int(255)
int(255)
int(5)
int(3)
int(-16)
int(7)
int(7)
int(255)
float(1.5)
float(0.5)
float(1)
float(1000)
float(0.001)
float(250)
float(0)
int(2147483647)
float(2147483648)
float(4294967295)
float(4294967296)
int(2147483647)
float(2147483648)
float(2147483648)
int(2147483647)
float(4294967295)
bool(true)
bool(true)
bool(true)
bool(true)
