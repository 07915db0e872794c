--TEST--
set_error_handler: the handler gets level, message, file, line and the scope's variables; false passes the error on; fatal errors never reach it
--FILE--
<?php
function handler($no, $str, $file, $line, $context) {
    echo "handled [$no] $str at line $line, x=", $context['x'], "\n";
    return $no != E_USER_WARNING;
}
$x = 5;
var_dump(set_error_handler('handler'));
echo $undefined;
trigger_error("custom", E_USER_NOTICE);
trigger_error("passed on", E_USER_WARNING);
function inner() { $x = 'inner'; echo $nope; }
inner();
set_error_handler('handler', E_WARNING);
echo $not_for_this_handler;
restore_error_handler();
restore_error_handler();
echo $undefined2;
undefined_function();
--EXPECTF--
NULL
handled [8] Undefined variable: undefined at line 8, x=5
handled [1024] custom at line 9, x=5
handled [512] passed on at line 10, x=5

Warning: passed on in %s on line 10
handled [8] Undefined variable: nope at line 11, x=inner

Notice: Undefined variable: not_for_this_handler in %s on line 14

Notice: Undefined variable: undefined2 in %s on line 17

Fatal error: Call to undefined function undefined_function() in %s on line 18
