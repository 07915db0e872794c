--TEST--
A missing argument: a warning naming both places, then the parameter is undefined
--FILE--
<?php
function needs_two($a, $b) {
    return "[$a][$b]";
}
echo needs_two(1), "\n";
echo "still running\n";
--EXPECTF--

Warning: Missing argument 2 for needs_two(), called in %s on line 5 and defined in %s on line 2

Notice: Undefined variable: b in %s on line 3
[1][]
still running
