--TEST--
A parse error in log form, when errors are logged (to standard error) and not displayed
--INI--
display_errors=0
log_errors=1
--FILE--
<?php
echo "not printed: the file does not compile\n";
if (true) {
    echo "x";
}}
--EXPECTF--
PHP Parse error:  syntax error, unexpected '}' in %s on line 5
