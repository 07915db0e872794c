--TEST--
The @ operator: silences errors of one expression, sets error_reporting to 0 while it runs
--FILE--
<?php
echo @$undefined, "|", @$arr['missing'], "|\n";
$x = @(10 / 0);
var_dump($x);
function level() { return error_reporting(); }
echo error_reporting(), " ", @level(), " ", error_reporting(), "\n";
function warns() { echo $nope; return 'returned'; }
echo @warns(), "\n";
echo warns(), "\n";
@print("output is not silenced\n");
@strpos();
$e = error_get_last();
echo $e['type'], " ", $e['message'], " line ", $e['line'], "\n";
$y = @$also_undefined + 1;
var_dump($y);
--EXPECTF--
||
bool(false)
32767 0 32767
returned

Notice: Undefined variable: nope in %s on line 7
returned
output is not silenced
2 strpos() expects at least 2 parameters, 0 given line 11
int(1)
