--TEST--
foreach by reference, and the reference left behind after the loop
--FILE--
<?php
$a = array(1, 2, 3);
foreach ($a as &$v) {
    $v *= 10;
}
echo implode(',', $a), "\n";

// $v still refers to the last element, so a loop by value writes into it.
foreach ($a as $v) {
}
echo implode(',', $a), "\n";

// unset() breaks the link first.
$b = array(1, 2, 3);
foreach ($b as &$w) {
}
unset($w);
foreach ($b as $w) {
}
echo implode(',', $b), "\n";

$c = array('x' => 1, 'y' => 2);
foreach ($c as $k => &$val) {
    $val = $k . $val;
}
unset($val);
print_r($c);

$grid = array(array(1, 2), array(3));
foreach ($grid as &$row) {
    foreach ($row as &$cell) {
        $cell = -$cell;
    }
    unset($cell);
}
unset($row);
echo implode(',', $grid[0]), ';', implode(',', $grid[1]), "\n";

// By reference the loop walks the array itself, so it sees an element added on the way.
$e = array(1, 2);
foreach ($e as &$item) {
    if ($item == 1) {
        $e[] = 3;
    }
    echo $item;
}
unset($item);
echo "\n";
--EXPECT--
10,20,30
10,20,20
1,2,3
Array
(
    [x] => x1
    [y] => y2
)
-1,-2;-3
123
