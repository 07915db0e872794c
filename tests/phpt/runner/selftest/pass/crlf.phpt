--TEST--
CR LF line ends count as LF
--FILE--
@@crlf first
@@crlf second
--EXPECT--
first
second
