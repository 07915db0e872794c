--TEST--
Magic constants outside classes
--FILE--
<?php
echo __LINE__, "\n";
echo basename(__FILE__), "\n";
var_dump(__DIR__ === dirname(__FILE__));
function named_Function() { return __FUNCTION__ . '|' . __METHOD__ . '|' . __CLASS__ . '|' . __LINE__; }
echo named_Function(), "\n";
echo '[', __FUNCTION__, '][', __CLASS__, '][', __METHOD__, '][', __NAMESPACE__, '][', __TRAIT__, ']', "\n";
echo __line__, " ", __File__ === __FILE__ ? 'case-insensitive' : 'case-sensitive', "\n";
$multi = array(
    __LINE__,
    __LINE__
);
echo implode(',', $multi), "\n";
echo "__LINE__ is text inside a string\n";
--EXPECT--
2
magic.php
bool(true)
named_Function|named_Function||5
[][][][][]
8 case-insensitive
10,11
__LINE__ is text inside a string
