<?php
// catalogue.php: the data a page shows, made up the same way on every
// run in place of a database.

function catalogue_items($count)
{
    $names = array('Spindle', 'Bobbin', 'Shuttle', 'Loom', 'Reel', 'Hook');
    $items = array();
    for ($i = 0; $i < $count; $i++) {
        $items[] = array(
            'id' => $i + 1,
            'name' => $names[$i % 6] . ' no. ' . ($i + 1),
            'category' => 'cat' . ($i % 7),
            'price' => 199 + ($i * 37) % 5000,
            'stock' => ($i * 13) % 9,
            'tags' => array('wood', $i % 2 ? 'large' : 'small', 'batch ' . ($i % 5)),
        );
    }
    return $items;
}

function catalogue_categories($items)
{
    $counts = array();
    foreach ($items as $item) {
        $category = $item['category'];
        $counts[$category] = isset($counts[$category]) ? $counts[$category] + 1 : 1;
    }
    ksort($counts);
    return $counts;
}
