--TEST--
A parse error inside eval: reported, eval returns false, the script goes on
--FILE--
<?php
echo "before\n";
$r = eval('echo "inside"; }');
var_dump($r);
echo "after\n";
--EXPECTF--
before

Parse error: syntax error, unexpected '}' in %s(3) : eval()'d code on line 1
bool(false)
after
