--TEST--
Settings: the fixed ones, the mode's, then the test's lines, trimmed
--INI--
foo=bar

  spaced = kept as written  
--FILE--
@@ini
--EXPECTF--
display_errors=1
log_errors=0
html_errors=0
error_reporting=32767
selftest.mode=%s
foo=bar
spaced = kept as written
