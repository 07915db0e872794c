--TEST--
goto into a loop does not compile
--FILE--
<?php
echo "not printed: the file does not compile\n";
goto inside;
while (true) {
    inside:
    echo "in the loop\n";
}
--EXPECTF--

Fatal error: 'goto' into loop or switch statement is disallowed in %s on line 3
