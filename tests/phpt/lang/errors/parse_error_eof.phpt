--TEST--
A file that ends inside a block
--FILE--
<?php
function unclosed() {
    echo "x";
--EXPECTF--

Parse error: syntax error, unexpected end of file in %s on line %d
