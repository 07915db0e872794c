--TEST--
while, do-while, for with comma lists and empty parts, the alternative syntax
--FILE--
<?php
$i = 0;
while ($i < 3) {
    echo $i++;
}
echo "\n";
$j = 10;
do {
    echo "do runs once";
} while ($j < 5);
echo "\n";
for ($i = 0, $j = 10; $i < $j; $i += 3, $j -= 3) {
    echo "[$i,$j]";
}
echo "\n";
for ($k = 0; ; $k++) {
    if ($k > 2) break;
    echo $k;
}
echo "\n";
for ($i = 0; $i < 10, $i < 3; $i++) {
    echo $i;
}
echo "\n";
for (;;) {
    echo "once";
    break;
}
echo "\n";
$n = 3;
while ($n--):
    echo $n;
endwhile;
echo "\n";
for ($i = 0; $i < 3; $i++):
    echo $i;
endfor;
echo "\n";
while (false) {
    echo "never";
}
for ($i = 0; $i < 0; $i++) {
    echo "never";
}
echo "after: $i\n";
$x = 0;
while (true) {
    if (++$x >= 1000) break;
}
echo $x, "\n";
$sum = 0;
for ($i = 1; $i <= 100; $sum += $i, $i++);
echo $sum, "\n";
--EXPECT--
012
do runs once
[0,10][3,7]
012
012
once
210
012
after: 0
1000
5050
