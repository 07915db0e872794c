<?php
// page.php: a web request in small. Settings, helpers and a catalogue
// come from included files; a layout includes its partial views, which
// loop over the items and call the helpers; the page is captured and
// summed instead of sent. Measures what a request costs as a whole:
// compiling several files, then functions, arrays and string output.
// Size: items in the catalogue (BENCH_SIZE).
$n = (int) getenv('BENCH_SIZE');
if ($n <= 0) {
    $n = 100;
}

$base = dirname(__FILE__);
require_once $base . '/lib/config.php';
require_once $base . '/lib/helpers.php';
require_once $base . '/lib/catalogue.php';

$items = catalogue_items($n);
$page = array(
    'title' => 'Catalogue, page 1',
    'user' => array('name' => 'Ada <admin>', 'basket' => 3),
    'items' => $items,
    'categories' => catalogue_categories($items),
);

ob_start();
include $base . '/views/layout.php';
$html = ob_get_clean();

echo 'checksum ', strlen($html), ' ', md5($html), "\n";
