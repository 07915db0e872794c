--TEST--
Loose and strict comparison across types
--FILE--
<?php
function check($what, $result) { echo $what, ': ', $result ? 'true' : 'false', "\n"; }
check('null == false', null == false);
check('null == 0', null == 0);
check('null == ""', null == "");
check('null == "0"', null == "0");
check('null == array()', null == array());
check('"" == 0', "" == 0);
check('"abc" == 0', "abc" == 0);
check('"1abc" == 1', "1abc" == 1);
check('"1" == "01"', "1" == "01");
check('"10" == "1e1"', "10" == "1e1");
check('100 == "1e2"', 100 == "1e2");
check('"1" == " 1"', "1" == " 1");
check('"1" == "1 "', "1" == "1 ");
check('"abc" == "ABC"', "abc" == "ABC");
check('true == "a"', true == "a");
check('true == "0"', true == "0");
check('false == "0"', false == "0");
check('false == array()', false == array());
check('1.0 == 1', 1.0 == 1);
check('"1.0" == "1"', "1.0" == "1");
check('"abc" < "abd"', "abc" < "abd");
check('"Z" < "a"', "Z" < "a");
check('"10" < "9"', "10" < "9");
check('"10" < "9a"', "10" < "9a");
check('null < -1', null < -1);
check('true > false', true > false);
check('array(1, 2, 3) > array(5, 6)', array(1, 2, 3) > array(5, 6));
check('1 === 1.0', 1 === 1.0);
check('"1" === "1"', "1" === "1");
check('null === null', null === null);
check('1 <> 2', 1 <> 2);
check('1 != "1"', 1 != "1");
check('1 !== "1"', 1 !== "1");
check('2 >= 2.0', 2 >= 2.0);
check('-1 <= null', -1 <= null);
--EXPECT--
null == false: true
null == 0: true
null == "": true
null == "0": false
null == array(): true
"" == 0: true
"abc" == 0: true
"1abc" == 1: true
"1" == "01": true
"10" == "1e1": true
100 == "1e2": true
"1" == " 1": true
"1" == "1 ": false
"abc" == "ABC": false
true == "a": true
true == "0": false
false == "0": true
false == array(): true
1.0 == 1: true
"1.0" == "1": true
"abc" < "abd": true
"Z" < "a": true
"10" < "9": false
"10" < "9a": true
null < -1: true
true > false: true
array(1, 2, 3) > array(5, 6): true
1 === 1.0: false
"1" === "1": true
null === null: true
1 <> 2: true
1 != "1": false
1 !== "1": true
2 >= 2.0: true
-1 <= null: false
