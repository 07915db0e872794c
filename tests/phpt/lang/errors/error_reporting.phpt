--TEST--
error_reporting from php.ini and at run time, display_errors switched at run time
--INI--
error_reporting=E_ALL & ~E_NOTICE
--FILE--
<?php
echo $hidden_notice, "no notice shown\n";
echo 1 / 0, "warning shown\n";
var_dump(error_reporting() === (E_ALL & ~E_NOTICE));
error_reporting(E_ALL);
echo $visible, "notice shown\n";
$old = error_reporting(0);
var_dump($old);
echo 1 / 0, "nothing shown\n";
error_reporting(E_ALL);
ini_set('display_errors', '0');
echo $not_displayed, "display_errors off\n";
ini_set('display_errors', '1');
echo $displayed_again, "display_errors on\n";
--EXPECTF--
no notice shown

Warning: Division by zero in %s on line 3
warning shown
bool(true)

Notice: Undefined variable: visible in %s on line 6
notice shown
int(32767)
nothing shown
display_errors off

Notice: Undefined variable: displayed_again in %s on line 14
display_errors on
