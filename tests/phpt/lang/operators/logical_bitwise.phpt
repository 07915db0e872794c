--TEST--
Logical operators with short-circuiting and precedence, bitwise operators, the ternary
--FILE--
<?php
function t($v) { echo $v ? 'T' : 'F'; }
function side($name, $value) { echo "[$name]"; return $value; }

t(true && false); t(true || false); t(!0); t(!"0"); t(!"a"); t(true xor true); t(true xor false);
echo "\n";
side('a', false) && side('b', true);
side('c', true) || side('d', true);
side('e', true) && side('f', true);
side('g', false) || side('h', false);
side('i', false) and side('j', true);
side('k', true) or side('l', true);
echo "\n";

// "and" and "or" bind more loosely than "=".
$x = true and false;
var_dump($x);
$y = (true and false);
var_dump($y);
$z = false or true;
var_dump($z);
var_dump(true && 'yes', 0 || '0', 'a' and 'b');
var_dump(!$q = 5, $q);

var_dump(6 & 3, 6 | 3, 6 ^ 3, ~6, 1 << 4, -8 >> 1, 256 >> 4);
var_dump("12" & 10, "ab" ^ "  ", "a" | "b", ~"ab" === chr(158) . chr(157));

echo true ? 'a' : (false ? 'b' : 'c'), "\n";
echo true ? 'a' : false ? 'b' : 'c', "\n";
$v = 0;
echo $v ?: 'default', " ", 'set' ?: 'unused', "\n";
echo 1 + 2 . "3", " ", "2" + "2" . "2", "\n";
--EXPECT--
FTTTFFT
[a][c][e][f][g][h][i][k]
bool(true)
bool(false)
bool(false)
bool(true)
bool(false)
bool(true)
bool(false)
int(5)
int(2)
int(7)
int(5)
int(-7)
int(16)
int(-4)
int(16)
int(8)
string(2) "AB"
string(1) "c"
bool(true)
a
b
default set
33 42
