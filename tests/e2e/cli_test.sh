# cli_test.sh: php (SAPI "cli") as a user runs it: module listings, the
# info page, library loading through -d and php.ini, which configuration
# wins, the version, usage errors, and running a script.
source "$E2E_LIB"
SAMPLE="$FIXTURES/sample_module.so"
ZEND_EXT="$FIXTURES/sample_zend_ext.so"

e2e_run "$PHP" -n -m
check_eq "-m lists the built-in modules" \
"[PHP Modules]
Core
date
standard

[Zend Modules]" "$OUT"
check_eq "-m ends with a blank line" "$(printf '\n\n')" "$(tail -c 2 "$E2E_TMP/out")"
check_eq "-m status" 0 "$STATUS"

e2e_run "$PHP" -n -d "extension=$SAMPLE" -d "zend_extension=$ZEND_EXT" -m
check_eq "-m with a module and a Zend extension, inside one request" \
"sample: module startup
sample_zend_ext: startup
sample: request startup
[PHP Modules]
Core
date
sample
standard

[Zend Modules]
Sample Zend Extension

sample: request shutdown
sample: module shutdown
sample_zend_ext: shutdown" "$OUT"
check_eq "nothing logged" "" "$ERR"

e2e_run "$PHP" -n -d "extension=$SAMPLE" -d sample.greeting=hi -i
check_contains "-i shows the module's section and setting" "$OUT" \
"
sample

Version => 1.0

Directive => Local Value => Master Value
sample.greeting => hi => hi
"
check_contains "-i starts with the general part" "$OUT" "phpinfo()
PHP Version => 5.4.17
"
check_contains "-i names the server" "$OUT" "Server API => Command Line Interface"
check_contains "the command line fixes html_errors" "$OUT" "html_errors => Off => Off"

e2e_run "$PHP" -n -d extension=/nonexistent/broken.so -m
check_contains "a bad library is logged as a start-up warning" "$ERR" \
"PHP Warning:  PHP Startup: Unable to load dynamic library '/nonexistent/broken.so' - "
check_contains "the warning has no file" "$ERR" " in Unknown on line 0"
check_lacks "start-up errors are not displayed by default" "$OUT" "Warning"
check_contains "start-up goes on without it" "$OUT" "[PHP Modules]"
check_eq "a bad library does not fail start-up" 0 "$STATUS"

e2e_run "$PHP" -n -d display_startup_errors -d extension=broken.so -m
check_contains "-d name alone sets it to 1; bare names are looked for in extension_dir" "$OUT" \
"
Warning: PHP Startup: Unable to load dynamic library '"

# php.ini: found through -c (directory or file) and in the working
# directory; -d is stronger than it; -n ignores it.
INI_DIR="$E2E_TMP/ini"
mkdir -p "$INI_DIR"
printf '; configuration of the test\n[PHP]\nextension = %s\nsample.greeting = "from ini"\n' \
    "$SAMPLE" >"$INI_DIR/php.ini"

e2e_run "$PHP" -c "$INI_DIR" -i
check_contains "-c dir reads its php.ini" "$OUT" "sample.greeting => from ini => from ini"
check_contains "-c dir reports the file" "$OUT" "Loaded Configuration File => $INI_DIR/php.ini"
e2e_run "$PHP" -c "$INI_DIR/php.ini" -d sample.greeting=from_d -i
check_contains "-d wins over php.ini named by -c file" "$OUT" "sample.greeting => from_d => from_d"
e2e_run "$PHP" -n -c "$INI_DIR" -m
check_lacks "-n ignores php.ini" "$OUT" "sample"
e2e_run bash -c "cd '$INI_DIR' && '$PHP' -m"
check_contains "php.ini in the working directory is read" "$OUT" "
sample
"

e2e_run "$PHP" -n -v
check_eq "-v status" 0 "$STATUS"
[[ "$OUT" =~ ^PHP\ 5\.4\.17\ \(cli\)\ \(built:\ [A-Z][a-z]{2}\ [\ 0-9]{2}\ [0-9]{4}\ [0-9:]{8}\)\ $'\n'Zend\ Engine\ v2\.4\.0$ ]] ||
    e2e_fail "-v prints the version and the engine" "$OUT"

e2e_run "$PHP" -n -Q
check_eq "an unknown option fails" 1 "$STATUS"
check_eq "and prints nothing on stdout" "" "$OUT"
check_contains "but names it and the usage on stderr" "$ERR" "unknown option -Q"
check_contains "the usage" "$ERR" "Usage: "
e2e_run "$PHP" -n -d
check_eq "-d without its argument fails" 1 "$STATUS"

SCRIPT="$E2E_TMP/hello.php"
printf '<?php echo "hello\\n"; exit(3);\n' >"$SCRIPT"
e2e_run "$PHP" -n -d "extension=$SAMPLE" "$SCRIPT" arg1
check_eq "a script runs as one request" \
"sample: module startup
sample: request startup
hello
sample: request shutdown
sample: module shutdown" "$OUT"
check_eq "the exit status is the script's" 3 "$STATUS"

FATAL="$E2E_TMP/fatal.php"
printf '<?php\necho "before\\n";\nundefined_function();\necho "after\\n";\n' >"$FATAL"
e2e_run "$PHP" -n "$FATAL"
check_eq "a fatal error ends the script, shown in the output" \
"before

Fatal error: Call to undefined function undefined_function() in $FATAL on line 3" "$OUT"
check_eq "and logged" \
"PHP Fatal error:  Call to undefined function undefined_function() in $FATAL on line 3" "$ERR"
check_eq "the exit status after a fatal error" 255 "$STATUS"

e2e_run "$PHP" -n "$E2E_TMP/missing.php"
check_eq "a missing script" "Could not open input file: $E2E_TMP/missing.php" "$OUT"
check_eq "a missing script fails" 1 "$STATUS"

e2e_done
