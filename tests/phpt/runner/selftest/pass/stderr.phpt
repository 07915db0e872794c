--TEST--
Standard error joins standard output in the order written
--FILE--
to standard output
@@stderr to standard error
back to standard output
--EXPECT--
to standard output
to standard error
back to standard output
