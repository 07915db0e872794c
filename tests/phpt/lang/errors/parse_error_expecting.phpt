--TEST--
A parse error that names the token it found and the tokens that could follow
--FILE--
<?php
echo 1 echo 2;
--EXPECTF--

Parse error: syntax error, unexpected 'echo' (T_ECHO), expecting ',' or ';' in %s on line 2
