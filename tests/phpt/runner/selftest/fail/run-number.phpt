--TEST--
The second run in a process differs
--FILE--
@@run
--EXPECT--
1
