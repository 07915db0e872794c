--TEST--
static variables, global, and $GLOBALS
--FILE--
<?php
function counter() {
    static $count = 0;
    static $list = array();
    $count++;
    $list[] = $count;
    return implode(',', $list);
}
counter();
counter();
echo counter(), "\n";

function other() { static $count = 10; return ++$count; }
echo other(), other(), "\n";

function with_default() { static $x = PHP_INT_SIZE, $y; return var_export($y, true) . $x++; }
echo with_default(), with_default(), "\n";

function calls($n) {
    static $calls = 0;
    $calls++;
    if ($n > 0) {
        calls($n - 1);
    }
    return $calls;
}
echo calls(4), "\n";

$g = 'global value';
function read_global() { global $g; return $g; }
function write_global() { global $g, $created; $g = 'changed'; $created = 'new global'; }
function local_only() { return isset($g) ? 'seen' : 'not seen'; }
echo read_global(), " ", local_only(), "\n";
write_global();
echo $g, " ", $created, "\n";
function via_globals() { $GLOBALS['g'] = 'via GLOBALS'; return $GLOBALS['created']; }
echo via_globals(), " ", $g, "\n";
function unset_global() { global $g; unset($g); return isset($g) ? 'set' : 'unset'; }
echo unset_global(), " ", $g, "\n";
function rebind_global() { global $g; $local = 'rebound'; $g = &$local; return $g; }
echo rebind_global(), " ", $g, "\n";
function new_via_globals() { $GLOBALS['brand_new'] = 1; }
new_via_globals();
var_dump($brand_new, isset($GLOBALS['nothing_here']));
--EXPECT--
1,2,3
1112
NULL4NULL5
5
global value not seen
changed new global
new global via GLOBALS
unset via GLOBALS
rebound via GLOBALS
int(1)
bool(false)
