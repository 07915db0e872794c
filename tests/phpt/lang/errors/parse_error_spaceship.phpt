--TEST--
There is no <=> operator: it reads as <= followed by >
--FILE--
<?php
var_dump(1 <=> 2);
--EXPECTF--

Parse error: syntax error, unexpected '>' in %s on line 2
