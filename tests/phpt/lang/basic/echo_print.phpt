--TEST--
echo with several arguments, print as an expression, and how values print
--FILE--
<?php
echo "a", "b", 1, 2.5, "\n";
echo true, "|", false, "|", null, "|\n";
$r = print "print returns ";
echo $r, "\n";
print("parenthesised\n");
echo print "nested ", "\n";
print("a") && print("b");
echo "\n";
echo 1 + 2, "\n";
echo "x" . 1 + 2, "\n";
echo -1.0, " ", 1e3, " ", 0.5, "\n";
echo('one'), ('two'), "\n";
echo 'no', 'thing', PHP_EOL;
--EXPECT--
ab12.5
1|||
print returns 1
parenthesised
nested 1
b1
3
2
-1 1000 0.5
onetwo
nothing
