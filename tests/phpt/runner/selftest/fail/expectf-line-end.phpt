--TEST--
EXPECTF: %s stops at a line end
--FILE--
first
second
--EXPECTF--
%s
