--TEST--
EXPECT: every line counts, leading blank lines too, but not white space at the very end
--FILE--

first line
  indented line   
last line


--EXPECT--

first line
  indented line   
last line
