--TEST--
var_export of nested arrays, quoted strings, floats at serialize_precision, and its return mode
--FILE--
<?php
var_export(array(1, 'a' => array(true, null), 'b' => 1.5, 'quote' => "it's \\ here", -3 => -7, 'f' => 0.1));
echo "\n";
var_export("plain");
echo "\n";
var_export(array());
echo "\n";
var_export(1.0); echo " "; var_export(-0.5); echo " "; var_export(false); echo " "; var_export(null);
echo "\n";
$code = var_export(array('x' => array(1, 2)), true);
echo $code, "\n";
var_dump(eval("return $code;") === array('x' => array(1, 2)));
--EXPECT--
array (
  0 => 1,
  'a' => 
  array (
    0 => true,
    1 => NULL,
  ),
  'b' => 1.5,
  'quote' => 'it\'s \\ here',
  -3 => -7,
  'f' => 0.10000000000000001,
)
'plain'
array (
)
1 -0.5 false NULL
array (
  'x' => 
  array (
    0 => 1,
    1 => 2,
  ),
)
bool(true)
