--TEST--
include of a missing file: two warnings, false, and the script goes on
--FILE--
<?php
var_dump(include 'fixtures/missing.php');
var_dump(@include 'fixtures/missing.php');
var_dump(include_once 'missing_once.php');
echo "still running\n";
--EXPECTF--

Warning: include(fixtures/missing.php): failed to open stream: No such file or directory in %s on line 2

Warning: include(): Failed opening 'fixtures/missing.php' for inclusion (include_path='%s') in %s on line 2
bool(false)
bool(false)

Warning: include_once(missing_once.php): failed to open stream: No such file or directory in %s on line 4

Warning: include_once(): Failed opening 'missing_once.php' for inclusion (include_path='%s') in %s on line 4
bool(false)
still running
