<?php
// arrays.php: building lists and maps, foreach over values and keys,
// nested arrays, sort and usort, and the array functions used on them;
// measures the hash tables and their iteration.
// Size: elements of the main list (BENCH_SIZE).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 50000;
}

function by_count_then_name($a, $b)
{
    if ($a['count'] != $b['count']) {
        return $a['count'] < $b['count'] ? 1 : -1;
    }
    return strcmp($a['name'], $b['name']);
}

function square($x)
{
    return $x * $x % 10007;
}

$list = array();
for ($i = 0; $i < $n; $i++) {
    $list[] = ($i * 7919) % 10007;
}

$sum = 0;
foreach ($list as $value) {
    $sum += $value;
}

$positions = array();
foreach ($list as $index => $value) {
    $positions['k' . $value] = $index;
}

$groups = array();
for ($i = 0; $i < $n; $i++) {
    $key = $i % 100;
    if (!isset($groups[$key])) {
        $groups[$key] = array('name' => 'group' . $key, 'count' => 0, 'items' => array());
    }
    $groups[$key]['count'] += $list[$i] & 3;
    $groups[$key]['items'][] = $i;
}
usort($groups, 'by_count_then_name');

sort($list);
ksort($positions);
$squares = array_map('square', array_slice($list, 0, 1000));
$merged = array_merge($squares, array_keys(array_slice($positions, 0, 1000)));
$unique = array_unique($list);

$checks = array(
    $sum,
    count($positions),
    count($unique),
    $list[0],
    $list[$n - 1],
    array_sum($squares),
    $groups[0]['name'],
    count($groups[0]['items']),
    md5(implode(',', $merged)),
);
echo 'checksum ', implode(' ', $checks), "\n";
