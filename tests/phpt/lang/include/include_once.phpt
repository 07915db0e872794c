--TEST--
include_once and require_once run a file once, however its path is written
--FILE--
<?php
var_dump(include_once 'fixtures/counter.php');
var_dump(include_once 'fixtures/counter.php');
var_dump(require_once __DIR__ . '/fixtures/counter.php');
var_dump(include_once './fixtures/../fixtures/counter.php');
var_dump(include 'fixtures/counter.php');
var_dump(require_once 'fixtures/functions.php');
var_dump(include_once 'fixtures/functions.php');
echo from_fixture(), "\n";
--EXPECT--
counter.php: 1
int(1)
bool(true)
bool(true)
bool(true)
counter.php: 2
int(1)
int(1)
bool(true)
from a fixture
