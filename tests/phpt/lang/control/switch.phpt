--TEST--
switch: fallthrough, default anywhere, loose comparison, evaluation order, alternative syntax
--FILE--
<?php
function describe($v) {
    switch ($v) {
        case 1:
            $r = 'one';
            break;
        case 2:
        case 3:
            $r = 'two or three';
            break;
        default:
            $r = 'other';
            break;
        case 'x':
            $r = 'x';
    }
    return $r;
}
foreach (array(1, 2, 3, 4, 'x', "1", "1.0", true) as $v) {
    echo describe($v), "|";
}
echo "\n";
switch (0) {
    case 'a':
        echo "0 == 'a'\n";
        break;
    case 0:
        echo "zero\n";
        break;
}
switch (null) {
    case false:
        echo "null == false\n";
        break;
    case null:
        echo "null\n";
        break;
}
$n = 1;
switch ($n) {
    case 1:
        echo "one ";
    case 2:
        echo "two ";
    case 3:
        echo "three";
        break;
    case 4:
        echo "four";
}
echo "\n";
function next_value() { echo "(eval)"; return 1; }
function c($v) { echo "[c$v]"; return $v; }
switch (next_value()) {
    case c(0):
        echo "zero";
        break;
    case c(1):
        echo "one";
        break;
    case c(2):
        echo "two";
        break;
}
echo "\n";
switch (5):
    case 5:
        echo "alternative syntax\n";
        break;
endswitch;
foreach (array(1, 2, 3) as $v) {
    switch ($v) {
        case 2:
            break 2;
    }
    echo $v;
}
echo "\n";
switch (1) {
}
switch (1) {
    case 1:
        echo "first of two equal cases\n";
        break;
    case 1:
        echo "never\n";
}
switch (9) {
    default:
        echo "only a default\n";
}
switch ("apple") {
    case "Apple":
        echo "never\n";
        break;
    case "apple":
        echo "strings compare exactly\n";
}
--EXPECT--
one|two or three|two or three|other|x|one|one|one|
0 == 'a'
null == false
one two three
(eval)[c0][c1]one
alternative syntax
1
first of two equal cases
only a default
strings compare exactly
