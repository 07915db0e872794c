--TEST--
EXPECTF: an invalid expression fails the test
--FILE--
text
--EXPECTF--
%r[a-%r
