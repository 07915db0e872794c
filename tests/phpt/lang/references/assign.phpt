--TEST--
Reference assignment: shared values, unset, rebinding, references inside arrays
--FILE--
<?php
$a = 1;
$b = &$a;
$b = 2;
echo $a, " ";
$a = 3;
echo $b, "\n";
unset($b);
echo $a, " ", isset($b) ? "set" : "unset", "\n";

// A reference to an undefined variable creates it as null, silently.
$c = &$new;
var_dump($new);
$c = 'via c';
echo $new, "\n";

// So does a reference to a missing element.
$arr = array(1, 2);
$r = &$arr[5];
var_dump(count($arr), $arr[5]);

// Binding a reference again breaks the old link.
$x = 1;
$y = 2;
$ref = &$x;
$ref = &$y;
$ref = 20;
echo $x, " ", $y, "\n";

// An element that is a reference stays shared when its array is copied.
$orig = array(1, 2, 3);
$keep = &$orig[1];
$copy = $orig;
$copy[1] = 'changed';
$copy[0] = 'only in the copy';
echo $orig[0], " ", $orig[1], "\n";

// Once its last other reference is gone, an element is a plain value again.
$fresh = array(1, 2);
$k = &$fresh[0];
unset($k);
$copy2 = $fresh;
$copy2[0] = 'only in the copy';
echo $fresh[0], "\n";

$v = 'v';
$list = array(&$v, &$v);
$list[0] = 'w';
echo $v, $list[1], "\n";
--EXPECT--
2 3
3 unset
NULL
via c
int(3)
NULL
1 20
1 changed
1
ww
