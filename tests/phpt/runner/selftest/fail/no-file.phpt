--TEST--
No script
--EXPECT--
nothing
