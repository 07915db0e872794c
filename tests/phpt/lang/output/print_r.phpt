--TEST--
print_r of arrays (nested, empty) and scalars, and its return mode
--FILE--
<?php
print_r(array(1, 'k' => array('nested' => true, 'empty' => array()), 'f' => 1.5, 'n' => null, 'b' => false));
echo "\n";
print_r("string\n");
print_r(42);
echo "\n";
print_r(1.0);
echo "\n";
print_r(true); print_r(false); print_r(null);
echo "|\n";
$s = print_r(array('x' => 1), true);
var_dump($s);
echo print_r('returned', true), "\n";
var_dump(print_r('', false));
--EXPECT--
Array
(
    [0] => 1
    [k] => Array
        (
            [nested] => 1
            [empty] => Array
                (
                )

        )

    [f] => 1.5
    [n] => 
    [b] => 
)

string
42
1
1|
string(23) "Array
(
    [x] => 1
)
"
returned
bool(true)
