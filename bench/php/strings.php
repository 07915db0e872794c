<?php
// strings.php: building strings by concatenation and interpolation
// (double-quoted and heredoc), and with str_repeat, implode, sprintf,
// str_replace and substr; measures string operators and the string
// functions a page generator leans on.
// Size: pieces built by each part (BENCH_SIZE).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 50000;
}

$csv = '';
for ($i = 0; $i < $n; $i++) {
    $csv .= 'x' . $i . ',';
}

$lines = array();
$user = array('name' => 'guest', 'id' => 42);
for ($i = 0; $i < $n; $i++) {
    $tag = 'item' . ($i % 97);
    $lines[] = "name=$tag id={$i} user={$user['name']} half=" . ($i >> 1);
}
$joined = implode(';', $lines);

$table = '';
for ($i = 0; $i < $n; $i += 8) {
    $cell = $lines[$i];
    $table .= <<<ROW
<tr><td>$i</td><td>$cell</td><td>{$user['id']}</td></tr>

ROW;
}

$formatted = '';
for ($i = 0; $i < $n; $i += 4) {
    $formatted .= sprintf('%05d:%-6s|%x;', $i, 'k' . ($i % 13), $i * 7);
}

$pattern = str_replace('ba', 'BA', str_repeat('ab', $n));
$head = strtoupper(substr($joined, 0, 4096));

$total = strlen($csv) + strlen($joined) + strlen($table) + strlen($formatted)
    + strlen($pattern) + strlen($head);
echo 'checksum ', $total, ' ', md5($csv . $joined . $table . $formatted . $pattern . $head), "\n";
