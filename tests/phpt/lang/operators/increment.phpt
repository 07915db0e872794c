--TEST--
++ and -- on integers, null, floats, booleans and strings (letters carry like digits)
--FILE--
<?php
$i = 5;
echo $i++, " ", $i, " ", ++$i, " ", $i--, " ", --$i, "\n";
$n = null; $n++; var_dump($n);
$m = null; $m--; var_dump($m);
$f = 1.5; $f++; var_dump($f);
$b = true; $b++; var_dump($b);
foreach (array('a', 'z', 'Az', 'zz', 'a9', 'Zz', 'zZ9', '9', '9.5', '', 'abc', '-1', '1e2') as $v) {
    $orig = $v;
    $v++;
    echo var_export($orig, true), '++ => ', var_export($v, true), "\n";
}
foreach (array('', 'abc', '5', '1.5') as $v) {
    $orig = $v;
    $v--;
    echo var_export($orig, true), '-- => ', var_export($v, true), "\n";
}
$arr = array('k' => 1);
$arr['k']++;
$arr['new']++;
echo $arr['k'], $arr['new'], "\n";
--EXPECTF--
5 6 7 7 5
int(1)
NULL
float(2.5)
bool(true)
'a'++ => 'b'
'z'++ => 'aa'
'Az'++ => 'Ba'
'zz'++ => 'aaa'
'a9'++ => 'b0'
'Zz'++ => 'AAa'
'zZ9'++ => 'aaA0'
'9'++ => 10
'9.5'++ => 10.5
''++ => '1'
'abc'++ => 'abd'
'-1'++ => 0
'1e2'++ => 101
''-- => -1
'abc'-- => 'abc'
'5'-- => 4
'1.5'-- => 0.5

Notice: Undefined index: new in %s on line 20
21
