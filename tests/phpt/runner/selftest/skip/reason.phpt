--TEST--
Skipped, with a reason
--SKIPIF--
skip the moon is not full
--FILE--
not run
--EXPECT--
something else
