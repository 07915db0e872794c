--TEST--
Declaring a function twice (names are case-insensitive) does not compile
--FILE--
<?php
echo "not printed: the file does not compile\n";
function twice() {}
function Twice() {}
--EXPECTF--

Fatal error: Cannot redeclare Twice() (previously declared in %s:3) in %s on line %d
