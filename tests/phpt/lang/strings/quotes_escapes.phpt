--TEST--
Single- and double-quoted strings and their escape sequences
--FILE--
<?php
echo 'single: \n \t \\ \' $x {$y} \q', "\n";
echo "double: [\\] [\$x] [\"] [\q] [\{] [\x] [\u{41}] [\'] [{\$x}]", "\n";
echo bin2hex("\n\r\t\v\f\e\0"), "\n";
echo bin2hex("\x41\x4a\x4A\101\x4\7\08"), "\n";
echo "\x48\151 \x", "\n";
echo strlen("a\0b"), strlen('a\0b'), "\n";
echo 'spans
two lines', "\n";
echo "cost: 5$ or $1 or $ x or $", "\n";
echo 'con' . "cat" . 'en' . "ation", "\n";
$s = 'abc';
$s .= 'def';
echo $s, "\n";
--EXPECT--
single: \n \t \ ' $x {$y} \q
double: [\] [$x] ["] [\q] [\{] [\x] [\u{41}] [\'] [{$x}]
0a0d090b0c1b00
414a4a4104070038
Hi \x
34
spans
two lines
cost: 5$ or $1 or $ x or $
concatenation
abcdef
