--TEST--
Variables in double-quoted strings: every simple and complex form
--FILE--
<?php
$name = 'World';
$arr = array('key' => 'v', 3 => 'three', 'nested' => array('deep' => 'd'));
$i = 3;
$s = 'str';
echo "Hello $name!\n";
echo "Hello {$name}s and ${name}s\n";
echo "$arr[key] $arr[3] $arr[$i]\n";
echo "{$arr['key']} {$arr['nested']['deep']} ${arr['key']} {$arr[$i]}\n";
echo "$arr[nested][deep]\n";
echo "{ $name} {\$name} \{$name}\n";
echo "$s[0]$s[2] {$s[1]}\n";
$var = 'name';
echo "${$var} {${$var}} ${'na' . 'me'}\n";
echo "undefined: [$nothing]\n";
$n = 5;
$f = 1.5;
$g = 0.1 + 0.2;
echo "int $n float $f sum $g bool " . true . " null [" . null . "]\n";
echo "$name$name {$name}{$name}$\n";
echo "{$arr['nested']['deep']}{$s}-$n-\n";
--EXPECTF--
Hello World!
Hello Worlds and Worlds
v three three
v d v three

Notice: Array to string conversion in %s on line 10
Array[deep]
{ World} {$name} \{World}
sr t
World World World

Notice: Undefined variable: nothing in %s on line 15
undefined: []
int 5 float 1.5 sum 0.3 bool 1 null []
WorldWorld WorldWorld$
dstr-5-
