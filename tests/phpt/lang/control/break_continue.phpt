--TEST--
break and continue with levels; continue inside switch acts on the switch
--FILE--
<?php
for ($i = 0; $i < 3; $i++) {
    for ($j = 0; $j < 3; $j++) {
        if ($j == 1) continue 2;
        echo "[$i$j]";
    }
    echo "never";
}
echo "\n";
foreach (array(1, 2, 3) as $a) {
    foreach (array('x', 'y') as $b) {
        if ($a == 2) break 2;
        echo "[$a$b]";
    }
}
echo "\n";
foreach (array(1, 2, 3) as $v) {
    switch ($v) {
        case 2:
            continue;
        default:
            echo "s$v";
    }
    echo "a$v|";
}
echo "\n";
foreach (array(1, 2, 3) as $v) {
    switch ($v) {
        case 2:
            continue 2;
    }
    echo "v$v|";
}
echo "\n";
while (true) {
    while (true) {
        while (true) {
            break 3;
        }
    }
}
echo "out\n";
$i = 0;
do {
    $i++;
    if ($i < 3) continue;
    echo "i=$i";
} while ($i < 4);
echo "\n";
for ($i = 0; $i < 5; $i++) {
    if ($i % 2) continue;
    echo $i;
}
echo "\n";
$i = 0;
while ($i < 5) {
    $i++;
    if ($i == 2) continue;
    if ($i == 4) break;
    echo $i;
}
echo "\n";
--EXPECT--
[00][10][20]
[1x][1y]
s1a1|a2|s3a3|
v1|v3|
out
i=3i=4
024
13
