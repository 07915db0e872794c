--TEST--
ARGS: words after the script (php only)
--ARGS--
one  two   three
--FILE--
@@args
--EXPECT--
one|two|three
