--TEST--
list(): nesting, skipped slots, missing elements, and PHP 5's right-to-left assignment
--FILE--
<?php
list($a, $b) = array(1, 2);
echo $a, $b, "\n";
list($a, list($b, $c)) = array('x', array('y', 'z'));
echo $a, $b, $c, "\n";
list(, $second, , $fourth) = array(1, 2, 3, 4);
echo $second, $fourth, "\n";
list($p, $q) = array($b, $a);
echo $p, $q, "\n";
list($a, $b) = array($b, $a);
echo $a, $b, "\n";
$x = array();
list($x[], $x[], $x[]) = array('first', 'second', 'third');
print_r($x);
list($one, $two, $three) = array(1, 2);
var_dump($three);
list($k) = array('key' => 'v');
list($n1, $n2) = null;
var_dump($n1, $n2);
$result = (list($m) = array(5, 6));
var_dump($result);
list($u, $v) = array(1 => 'b', 0 => 'a');
echo $u, $v, "\n";
$pairs = array(array(1, 'one'), array(2, 'two'));
foreach ($pairs as $pair) {
    list($num, $word) = $pair;
    echo "[$num=$word]";
}
echo "\n";
--EXPECTF--
12
xyz
24
yx
yx
Array
(
    [0] => third
    [1] => second
    [2] => first
)

Notice: Undefined offset: 2 in %s on line 15
NULL

Notice: Undefined offset: 0 in %s on line 17
NULL
NULL
array(2) {
  [0]=>
  int(5)
  [1]=>
  int(6)
}
ab
[1=one][2=two]
