--TEST--
die is exit; a numeric string is printed, not taken as the status
--FILE--
<?php
echo "before\n";
die("3\n");
echo "not reached\n";
--EXPECT--
before
3
