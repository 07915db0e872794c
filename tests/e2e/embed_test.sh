# embed_test.sh: php-embed (SAPI "embed") runs files as many requests over
# threads and processes: every process starts its modules once, every
# request has its own request start-up and shutdown, and each request's
# output comes out whole, never interleaved with another's.
source "$E2E_LIB"
SAMPLE="$FIXTURES/sample_module.so"

A="$E2E_TMP/a.php"
B="$E2E_TMP/b.php"
F="$E2E_TMP/fails.php"
printf '<?php echo "a\\n";\n' >"$A"
printf '<?php echo "b\\n";\n' >"$B"
printf '<?php echo "f\\n"; undefined_function();\n' >"$F"

# Checks that OUT consists of whole pieces only: module start-up and
# shutdown lines, and request blocks from the sample module's request
# start-up line to its request shutdown line with nothing of another
# request inside. Prints the counts of start-ups and shutdowns, then the
# number of requests of each distinct output, most frequent first.
count_blocks() {
    awk '
        $0 == "sample: module startup" && !open { up++; next }
        $0 == "sample: module shutdown" && !open { down++; next }
        $0 == "sample: request startup" && !open { open = 1; body = ""; next }
        $0 == "sample: request shutdown" && open { count[body]++; open = 0; next }
        /^sample: / || !open { print "broken at line " NR ": " $0; broken = 1; exit }
        { body = body $0 "\n" }
        END {
            if (broken) exit
            print up + 0, down + 0
            fflush()
            for (b in count) print count[b] | "sort -rn"
            close("sort -rn")
        }' <<<"$OUT" | tr '\n' ' ' | sed 's/ $//'
}

e2e_run "$PHP_EMBED" -n -d "extension=$SAMPLE" --requests 2 "$A" "$B"
check_eq "one thread runs the requests in order" \
"sample: module startup
$(for f in a a b b; do
    printf 'sample: request startup\n%s\nsample: request shutdown\n' "$f"
done)
sample: module shutdown" "$OUT"
check_eq "requests that succeed make the run succeed" 0 "$STATUS"

e2e_run "$PHP_EMBED" -n -d "extension=$SAMPLE" --requests 25 --threads 4 --processes 3 "$A" "$B"
check_eq "3 processes x (25 + 25) requests, each whole" "3 3 75 75" "$(count_blocks)"
check_eq "and all of them succeed" 0 "$STATUS"

e2e_run "$PHP_EMBED" -n -d log_errors=0 --requests 3 --threads 2 "$A" "$F"
check_eq "a failing request fails the run" 1 "$STATUS"
check_eq "each failing request shows its error" 3 "$(grep -c '^Fatal error: Call to undefined function' <<<"$OUT")"
check_eq "the other requests still run" 3 "$(grep -c '^a$' <<<"$OUT")"

e2e_run "$PHP_EMBED" -n -d "extension=$SAMPLE" --threads 3 --requests 4 "$E2E_TMP/missing.php"
check_contains "a missing file fails each request" "$OUT" \
"sample: request startup
Could not open input file: $E2E_TMP/missing.php
sample: request shutdown"
check_eq "four such requests" 4 "$(grep -c '^Could not open input file' <<<"$OUT")"
check_eq "and the run" 1 "$STATUS"

e2e_run "$PHP_EMBED" --help
check_eq "--help succeeds" 0 "$STATUS"
check_contains "--help states the output guarantee" "$OUT" "never interleave"

for bad in "--threads 0 $A" "--requests x $A" "--processes" "-n" "--bogus $A"; do
    e2e_run "$PHP_EMBED" $bad
    check_eq "usage error: $bad" 1 "$STATUS"
    check_contains "usage error message: $bad" "$ERR" "Usage: "
done

e2e_done
