--TEST--
include and require: return values, the including scope, functions and HTML from included files
--FILE--
<?php
$r = include 'fixtures/returns_array.php';
echo $r['answer'], "\n";
var_dump(include 'fixtures/no_return.php');
var_dump((include __DIR__ . '/fixtures/returns_array.php') === $r);
function in_function() {
    $local = 'function local';
    $seen = include 'fixtures/scope.php';
    return $seen . ' / ' . $from_include;
}
echo in_function(), "\n";
var_dump(isset($from_include));
$local = 'global local';
echo include 'fixtures/scope.php', "\n";
echo $from_include, "\n";
require 'fixtures/functions.php';
echo from_fixture(), "\n";
echo include 'fixtures/where.php', "\n";
include 'fixtures/html.php';
echo require 'fixtures/sub/relative.php', "\n";
$file = 'fixtures/returns_array.php';
$again = require $file;
echo $again['answer'] + 1, "\n";
--EXPECT--
42
no_return.php ran
int(1)
bool(true)
function local / set by the include
bool(false)
global local
set by the include
from a fixture
where.php:1:fixtures
Inline HTML in a fixture
sibling of relative.php
43
