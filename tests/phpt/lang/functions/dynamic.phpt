--TEST--
Variable functions, call_user_func, call_user_func_array, function_exists
--FILE--
<?php
function greet($name, $greeting = 'Hello') { return "$greeting, $name!"; }
function &counter() { static $n = 0; $n++; return $n; }
$f = 'strtoupper';
echo $f('variable function'), "\n";
$g = 'greet';
echo $g('Dee'), " ", $g('Eve', 'Hi'), "\n";
$parts = array('gr', 'eet');
$name = implode('', $parts);
echo $name('Fay'), "\n";
echo call_user_func('greet', 'Gus', 'Yo'), " ", call_user_func_array('greet', array('Hal', 'Hey')), "\n";
echo call_user_func('GREET', 'case-insensitive'), "\n";
var_dump(function_exists('greet'), function_exists('GREET'), function_exists('no_such_function'), function_exists('strlen'));
$funcs = array('strrev', 'strlen', 'greet');
foreach ($funcs as $fn) {
    echo $fn('abc'), "|";
}
echo "\n";
counter();
$c = 'counter';
echo $c(), "\n";
$missing = 'no_such_function';
echo "calling $missing\n";
$missing();
--EXPECTF--
VARIABLE FUNCTION
Hello, Dee! Hi, Eve!
Hello, Fay!
Yo, Gus! Hey, Hal!
Hello, case-insensitive!
bool(true)
bool(true)
bool(false)
bool(true)
cba|3|Hello, abc!|
2
calling no_such_function

Fatal error: Call to undefined function no_such_function() in %s on line 24
