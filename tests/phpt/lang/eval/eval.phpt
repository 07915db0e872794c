--TEST--
eval: return values, the calling scope, declarations, inline HTML, __FILE__ and __LINE__ inside
--FILE--
<?php
var_dump(eval('return 1 + 2;'));
var_dump(eval('$x = 5;'));
echo $x, "\n";
function uses_eval() { $local = 'local'; eval('$local .= " changed"; $made = "made in eval";'); return "$local, $made"; }
echo uses_eval(), "\n";
eval('function from_eval() { return "declared in eval"; }');
echo from_eval(), "\n";
eval('?>inline HTML from eval<?php echo "\n";');
echo eval('return __LINE__;'), " ", basename(eval('return __FILE__;')), "\n";
$code = 'return "nested: " . eval("return 40 + 2;");';
echo eval($code), "\n";
eval('echo $undefined_in_eval;');
var_dump(eval('return;'));
echo eval("\n\nreturn __LINE__;"), "\n";
--EXPECTF--
int(3)
NULL
5
local changed, made in eval
declared in eval
inline HTML from eval
1 eval.php(10) : eval()'d code
nested: 42

Notice: Undefined variable: undefined_in_eval in %s(13) : eval()'d code on line 1
NULL
3
