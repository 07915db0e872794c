--TEST--
A line differs and one is missing
--FILE--
one
two
three
--EXPECT--
one
TWO
three
four
