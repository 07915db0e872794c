--TEST--
A run that does not end
--FILE--
before the wait
@@hang
--EXPECT--
before the wait
