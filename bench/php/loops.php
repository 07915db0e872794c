<?php
// loops.php: integer arithmetic in for, while and do-while loops and in
// nested loops; measures the executor's dispatch on plain values.
// Size: iterations of each loop (BENCH_SIZE).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 1000000;
}

$sum = 0;
for ($i = 0; $i < $n; $i++) {
    $sum = ($sum * 31 + $i) % 1000003;
}

$bits = 0;
$j = 0;
while ($j < $n) {
    $bits ^= ($j << 3) & 0xffff;
    $bits |= $j & 7;
    $j += 1;
}

$countdown = $n;
$odd = 0;
do {
    if ($countdown % 2 == 1) {
        $odd++;
    }
    $countdown--;
} while ($countdown > 0);

$grid = 0;
$rows = 100;
$cols = (int) ($n / $rows);
for ($r = 0; $r < $rows; $r++) {
    for ($c = 0; $c < $cols; $c++) {
        $grid = ($grid + $r * $c - ($c >> 2)) & 0xfffff;
    }
}

echo "checksum $sum $bits $odd $grid\n";
