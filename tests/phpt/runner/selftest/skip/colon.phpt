--TEST--
Skipped: any case, leading space, a colon
--SKIPIF--

  SKIP: no reason needed
--FILE--
not run
--EXPECT--
something else
