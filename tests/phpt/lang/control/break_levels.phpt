--TEST--
break with more levels than there are loops: a fatal error when it runs
--FILE--
<?php
echo "before\n";
for ($i = 0; $i < 2; $i++) {
    while (true) {
        break 3;
    }
}
echo "not reached\n";
--EXPECTF--
before

Fatal error: Cannot break/continue 3 levels in %s on line 5
