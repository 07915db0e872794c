--TEST--
if, elseif, else if, else; the alternative syntax; truth of values; if around inline HTML
--FILE--
<?php
foreach (array(-1, 0, 1, 5) as $n) {
    if ($n < 0) {
        echo "negative";
    } elseif ($n == 0) {
        echo "zero";
    } else if ($n == 1) {
        echo "one";
    } else {
        echo "many";
    }
    echo "|";
}
echo "\n";
foreach (array(0, 1, 2) as $n):
    if ($n == 1):
        echo "alt-one";
    elseif ($n === 0):
        echo "alt-zero";
    else:
        echo "alt-else";
    endif;
    echo "|";
endforeach;
echo "\n";
foreach (array("0", "", "0.0", " ", array(), array(0), null, 0.0, "a", -1, "00") as $v) {
    echo $v ? 'T' : 'F';
}
echo "\n";
if (1) echo "no braces\n";
if (0) echo "never"; else echo "else without braces\n";
if (0) {
} elseif (0) {
} else {
    echo "empty branches\n";
}
$x = 5;
?>
<?php if ($x > 3): ?>
x is big
<?php else: ?>
x is small
<?php endif; ?>
<?php if ($x > 10) { ?>
never shown
<?php } else { ?>
braces around HTML
<?php } ?>
done
--EXPECT--
negative|zero|one|many|
alt-zero|alt-one|alt-else|
FFTTFTFFTTT
no braces
else without braces
empty branches
x is big
braces around HTML
done
