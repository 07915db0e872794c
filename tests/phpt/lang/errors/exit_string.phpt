--TEST--
exit with a string prints it and ends the script; shutdown functions still run
--FILE--
<?php
function shutdown() { echo "shutdown function ran\n"; }
register_shutdown_function('shutdown');
echo "before\n";
exit("exit message\n");
echo "not reached\n";
--EXPECT--
before
exit message
shutdown function ran
