--TEST--
A parse error in an included file ends the script
--FILE--
<?php
echo "before\n";
include 'fixtures/parse_error.php';
echo "not reached\n";
--EXPECTF--
before

Parse error: syntax error, unexpected ';' in %sparse_error.php on line 3
