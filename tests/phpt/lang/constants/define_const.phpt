--TEST--
Constants: define, const, defined, constant, case-insensitive ones, redefinition, undefined ones
--FILE--
<?php
define('GREETING', 'hello');
const ANSWER = 42;
const PI_ISH = 3.14, NAME = 'const list';
echo GREETING, " ", ANSWER, " ", PI_ISH, " ", NAME, "\n";
var_dump(defined('GREETING'), defined('ANSWER'), defined('NOPE'), defined('greeting'));
echo constant('ANSWER'), " ", constant('GREET' . 'ING'), "\n";
define('CI_CONST', 'case-insensitive', true);
echo ci_const, " ", Ci_Const, "\n";
var_dump(define('GREETING', 'again'));
echo GREETING, "\n";
var_dump(define('ARR', array(1)));
var_dump(constant('NOPE'));
echo UNDEFINED_CONST, "\n";
var_dump(true, TRUE, True, false, NULL, null);
define('my-const', 'odd name');
echo constant('my-const'), "\n";
function uses_constant() { return ANSWER + 1; }
echo uses_constant(), "\n";
function late() { return LATE; }
define('LATE', 'defined after the function was compiled');
echo late(), "\n";
echo PHP_EOL === "\n" ? "PHP_EOL is LF" : "other", "\n";
var_dump(E_ALL, E_NOTICE | E_WARNING, PHP_INT_MAX === 2147483647);
echo PHP_VERSION, " ", PHP_MAJOR_VERSION, ".", PHP_MINOR_VERSION, "\n";
--EXPECTF--
hello 42 3.14 const list
bool(true)
bool(true)
bool(false)
bool(false)
42 hello
case-insensitive case-insensitive

Notice: Constant GREETING already defined in %s on line 10
bool(false)
hello

Warning: Constants may only evaluate to scalar values in %s on line 12
bool(false)

Warning: constant(): Couldn't find constant NOPE in %s on line 13
NULL

Notice: Use of undefined constant UNDEFINED_CONST - assumed 'UNDEFINED_CONST' in %s on line 14
UNDEFINED_CONST
bool(true)
bool(true)
bool(true)
bool(false)
NULL
NULL
odd name
43
defined after the function was compiled
PHP_EOL is LF
int(32767)
int(10)
bool(true)
5.4.17 5.4
