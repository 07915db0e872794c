--TEST--
Output that holds the run boundary itself
--FILE--
before

==== phpt run boundary ====
after
--EXPECT--
before
after
