--TEST--
Functions declared inside if or inside another function exist once that code has run
--FILE--
<?php
var_dump(function_exists('later'));
if (true) {
    function later() { return 'declared when the if ran'; }
}
var_dump(function_exists('later'));
echo later(), "\n";
if (false) {
    function never() {}
}
var_dump(function_exists('never'));
function outer() {
    function inner() { return 'inner'; }
    return 'outer';
}
var_dump(function_exists('inner'));
echo outer(), " ", inner(), "\n";
echo "calling never()\n";
never();
echo "not reached\n";
--EXPECTF--
bool(false)
bool(true)
declared when the if ran
bool(false)
bool(false)
outer inner
calling never()

Fatal error: Call to undefined function never() in %s on line 19
