#!/usr/bin/env bash
# demo.sh: the engine at work, step by step, for someone trying the
# project: start-up and its modules, a module loaded from a library, its
# part of the info page, the configuration order, a PHP program, and php-embed running
# requests over threads and processes. (./run demo builds first.)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
PHP="$BUILD/bin/php"
PHP_EMBED="$BUILD/bin/php-embed"
SAMPLE="$BUILD/fixtures/sample_module.so"
TMP=$(mktemp -d /tmp/spindlecache-demo.XXXXXX)
trap 'rm -rf "$TMP"' EXIT

step() {
    printf '\n\033[1m== %s\033[0m\n' "$1"
    shift
    printf '$ %s\n' "$*"
    "$@"
}

for program in "$PHP" "$PHP_EMBED" "$SAMPLE"; do
    if [ ! -e "$program" ]; then
        echo "demo: $program is missing; build first (./run build)" >&2
        exit 1
    fi
done

step "The engine starts without php.ini (-n) and lists its modules" \
    "$PHP" -n -m

step "The version, as the cache will check it" \
    "$PHP" -n -v

step "A module library loaded with -d extension=: its start-up, request and shutdown hooks write one line each" \
    "$PHP" -n -d "extension=$SAMPLE" -m

printf '\n\033[1m== Its section of the info page (php -i), its setting changed with -d\033[0m\n'
printf '$ %s\n' "$PHP -n -d extension=$SAMPLE -d sample.greeting=bonjour -i"
"$PHP" -n -d "extension=$SAMPLE" -d sample.greeting=bonjour -i | sed -n '/^sample$/,/^standard$/p' | sed '$d'

mkdir -p "$TMP/conf"
printf '[PHP]\nextension = %s\nsample.greeting = "from php.ini"\n' "$(realpath "$SAMPLE")" \
    >"$TMP/conf/php.ini"
printf '\n\033[1m== A php.ini named with -c loads the module and sets the greeting; -d is stronger than php.ini\033[0m\n'
printf '$ %s\n' "$PHP -c $TMP/conf -i | grep sample.greeting"
"$PHP" -c "$TMP/conf" -i | grep '^sample.greeting'
printf '$ %s\n' "$PHP -c $TMP/conf -d sample.greeting=from-d -i | grep sample.greeting"
"$PHP" -c "$TMP/conf" -d sample.greeting=from-d -i | grep '^sample.greeting'

step "A PHP program run by the command-line interface" \
    "$PHP" -n tests/fixtures/demo/report.php

printf '<?php echo "request ", getmypid() > 0 ? "ok" : "?", "\\n";\n' >"$TMP/hello.php"
step "php-embed: the file as 3 requests shared by 2 threads, in each of 2 processes; every process starts its modules, every request has its own start-up and shutdown, and each request's output comes out whole" \
    "$PHP_EMBED" -n -d "extension=$SAMPLE" --requests 3 --threads 2 --processes 2 "$TMP/hello.php"
