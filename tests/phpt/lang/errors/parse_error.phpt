--TEST--
A parse error: shown in display form, and nothing of the script runs
--FILE--
<?php
echo "not printed: the file does not compile\n";
if (true) {
    echo "x";
}}
echo "after";
--EXPECTF--

Parse error: syntax error, unexpected '}' in %s on line 5
