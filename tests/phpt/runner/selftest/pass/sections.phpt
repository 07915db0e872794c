--TEST--
Sections in any order; lines that only look like headers are text
--EXPECT--
-- not a header --
--lowercase--
--FILE--
-- not a header --
--lowercase--
