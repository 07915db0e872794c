--TEST--
include looks along include_path, set in php.ini or at run time
--INI--
include_path={PWD}/fixtures/sub
--FILE--
<?php
echo include 'sibling.php', "\n";
echo basename(set_include_path(__DIR__ . '/fixtures')), "\n";
echo basename(get_include_path()), "\n";
var_dump(include 'returns_array.php');
ini_set('include_path', '/nonexistent');
var_dump(@include 'returns_array.php');
--EXPECT--
sibling of relative.php
sub
fixtures
array(1) {
  ["answer"]=>
  int(42)
}
bool(false)
