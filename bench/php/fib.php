<?php
// fib.php: naive recursive Fibonacci; measures deep chains of user
// function calls with one argument and little work in each.
// Size: the index computed (BENCH_SIZE, fib(25) makes 242785 calls).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 25;
}

function fib($k)
{
    if ($k < 2) {
        return $k;
    }
    return fib($k - 1) + fib($k - 2);
}

echo 'checksum ', fib($n), "\n";
