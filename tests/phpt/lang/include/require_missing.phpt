--TEST--
require of a missing file: a warning, then a fatal error
--FILE--
<?php
echo "before\n";
require 'fixtures/missing.php';
echo "not reached\n";
--EXPECTF--
before

Warning: require(fixtures/missing.php): failed to open stream: No such file or directory in %s on line 3

Fatal error: require(): Failed opening required 'fixtures/missing.php' (include_path='%s') in %s on line 3
