--TEST--
A misspelt section
--FILE--
text
--EXPCT--
text
