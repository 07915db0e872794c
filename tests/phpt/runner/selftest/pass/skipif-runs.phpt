--TEST--
SKIPIF output that does not start with the word lets the test run
--SKIPIF--
not skipped: the output does not start with the word
--FILE--
ran
--EXPECT--
ran
