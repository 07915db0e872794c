--TEST--
foreach by value: keys, a copy of the array, nesting, and bad arguments
--FILE--
<?php
$arr = array('a' => 1, 'b' => 2, 3 => 'three');
foreach ($arr as $k => $v) {
    echo "$k=$v|";
}
echo "\n";
foreach ($arr as $v) echo $v;
echo "\n";
foreach (array() as $v) {
    echo "never";
}
foreach (array(array(1, 2), array(3, 4)) as $pair) {
    echo $pair[0] + $pair[1];
}
echo "\n";
// The loop walks the array as it was: changes made inside are not seen.
$d = array(1, 2, 3);
foreach ($d as $k => $item) {
    if ($k == 0) {
        $d[] = 4;
        $d[1] = 'changed';
    }
    echo $item;
}
echo " ", count($d), " ", $d[1], "\n";
$m = array(1, 2);
foreach ($m as $val) {
    $val *= 10;
}
echo implode(',', $m), "\n";
foreach (array('x' => 'last') as $key => $val) {
}
echo $key, $val, "\n";
function pair() { return array(5, 6); }
foreach (pair() as $g) echo $g;
echo "\n";
$same = array(1, 2);
foreach ($same as $x) {
    foreach ($same as $y) {
        echo "$x$y,";
    }
}
echo "\n";
foreach ($undefined as $u) {
}
$scalar = 5;
foreach ($scalar as $s) {
}
echo "done\n";
--EXPECTF--
a=1|b=2|3=three|
12three
37
123 4 changed
1,2
xlast
56
11,12,21,22,

Notice: Undefined variable: undefined in %s on line 44

Warning: Invalid argument supplied for foreach() in %s on line 44

Warning: Invalid argument supplied for foreach() in %s on line 47
done
