--TEST--
exit with an integer prints nothing; exit inside a function ends the whole script
--FILE--
<?php
function leave() {
    echo "leaving from a function\n";
    exit(3);
}
echo "before\n";
leave();
echo "not reached\n";
--EXPECT--
before
leaving from a function
