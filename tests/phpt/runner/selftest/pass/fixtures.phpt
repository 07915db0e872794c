--TEST--
The script runs in a directory of its own, with a copy of fixtures/; {PWD} names it
--INI--
fixture={PWD}/fixtures/hello.txt
--FILE--
@@script
@@cat fixtures/hello.txt
@@setting-file fixture
--EXPECT--
fixtures.php
hello from a fixture
hello from a fixture
