--TEST--
A leading blank line counts
--FILE--

text
--EXPECT--
text
