--TEST--
Arrays and strings are values: copies change apart, also nested and through calls
--FILE--
<?php
$a = array(1, array(2, 3));
$b = $a;
$b[0] = 'b';
$b[1][0] = 'nested b';
echo $a[0], " ", $a[1][0], " | ", $b[0], " ", $b[1][0], "\n";

function modify(array $arr) { $arr[] = 'added'; $arr[0] = 'x'; return count($arr); }
$c = array(1, 2);
echo modify($c), " ", count($c), " ", $c[0], "\n";

$s = 'string';
$t = $s;
$t[0] = 'S';
echo $s, " ", $t, "\n";

$d = array('k' => array('deep' => 1));
$e = $d;
$e['k']['deep']++;
$e['k']['new'] = true;
echo $d['k']['deep'], count($d['k']), " ", $e['k']['deep'], count($e['k']), "\n";

$list = array(1, 2, 3);
$snapshot = $list;
array_pop($list);
$list[] = 'x';
echo implode(',', $snapshot), " ", implode(',', $list), "\n";

function get_static() { static $data = array('a'); $copy = $data; $copy[] = 'b'; $data[] = 'c'; return implode($copy) . '/' . implode($data); }
get_static();
echo get_static(), "\n";
--EXPECT--
1 2 | b nested b
3 2 1
string String
11 22
1,2,3 1,2,x
acb/acc
