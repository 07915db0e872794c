<?php
// calls.php: calls of user functions with several arguments, default
// values, references and static variables, and of a few built-in
// functions; measures the cost of entering and leaving a function.
// Size: iterations of the calling loop (BENCH_SIZE).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 100000;
}

function add3($a, $b, $c = 7)
{
    return $a + $b + $c;
}

function scale(&$value, $factor)
{
    $value = ($value * $factor) % 65521;
}

function low_bits($x)
{
    return $x & 1023;
}

function both_halves($x)
{
    return low_bits($x) + low_bits($x >> 10);
}

function counter()
{
    static $calls = 0;
    return ++$calls;
}

function distance($a, $b)
{
    return $a > $b ? $a - $b : $b - $a;
}

$acc = 1;
for ($i = 0; $i < $n; $i++) {
    $acc = add3($acc, $i & 255) % 65521;
    scale($acc, 3);
    $acc += both_halves($i);
    $acc = max($acc, distance($acc, $i)) % 65521;
    counter();
}

echo 'checksum ', $acc, ' ', counter(), "\n";
