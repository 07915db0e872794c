--TEST--
Heredoc and nowdoc strings
--FILE--
<?php
$who = 'heredoc';
$arr = array('k' => 'value');
echo <<<EOT
Hello $who, {$arr['k']} and $arr[k].
Escapes: \x41 \\ \$who "quotes" \"kept\"
  Indented; EOT inside a line is text
EOT;
echo "\n";
echo <<<"QUOTED"
Quoted label, $who too
QUOTED;
echo "\n";
echo <<<'NOW'
Nowdoc: $who {$arr['k']} \t \\ stays as written
NOW;
echo "\n";
$empty = <<<EOT
EOT;
var_dump($empty);
$list = array(<<<A
first
A
, <<<B
second
B
);
echo implode('+', $list), "\n";
echo strlen(<<<X
two
lines
X
), "\n";
function label() {
    return <<<END

blank lines are kept

END;
}
var_dump(label());
--EXPECT--
Hello heredoc, value and value.
Escapes: A \ $who "quotes" \"kept\"
  Indented; EOT inside a line is text
Quoted label, heredoc too
Nowdoc: $who {$arr['k']} \t \\ stays as written
string(0) ""
first+second
9
string(22) "
blank lines are kept
"
