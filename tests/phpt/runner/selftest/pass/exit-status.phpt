--TEST--
Only the output counts, not the exit status
--FILE--
before
@@exit 3
after
--EXPECT--
before
