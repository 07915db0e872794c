--TEST--
goto forwards, backwards, out of nested loops and inside a function
--FILE--
<?php
$i = 0;
start:
$i++;
if ($i < 3) goto start;
echo "i=$i\n";
goto skip;
echo "skipped\n";
skip:
echo "after skip\n";
for ($a = 0; $a < 10; $a++) {
    for ($b = 0; $b < 10; $b++) {
        if ($a * $b == 6) goto found;
    }
}
found:
echo "found $a*$b\n";
function f() {
    goto end;
    echo "not here";
    end:
    return "label in a function";
}
echo f(), "\n";
--EXPECT--
i=3
after skip
found 1*6
label in a function
