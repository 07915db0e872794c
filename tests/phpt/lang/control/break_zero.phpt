--TEST--
break 0 does not compile
--FILE--
<?php
echo "not printed: the file does not compile\n";
while (true) {
    break 0;
}
--EXPECTF--

Fatal error: 'break' operator accepts only positive numbers in %s on line 4
