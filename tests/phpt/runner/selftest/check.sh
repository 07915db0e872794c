#!/bin/sh
# check.sh: the runner's self-test.
#
#   sh check.sh PATH/TO/phpt-run-selftest
#
# Runs the self-test's runner (the runner with the modes of modes.cpp
# here) with fake-php.sh over the cases beside this script and compares
# all it prints, and its exit status, with the transcripts in expected/.
# Temporary paths are written TMP and this folder SELFTEST, and no
# temporary directory may be left behind.
set -u
runner=$1
here=$(cd "$(dirname "$0")" && pwd)
cd "$here" || exit 1
TMPDIR=$(mktemp -d)
export TMPDIR
failures=0

# check TRANSCRIPT STATUS RUNNER-ARGS...
check() {
    transcript=$1
    want_status=$2
    shift 2
    actual=$("$runner" --php ./fake-php.sh --php-embed ./fake-php-embed.sh "$@" 2>&1)
    status=$?
    actual=$(printf '%s\n' "$actual" | sed -e "s|$TMPDIR/phpt-[A-Za-z0-9]*|TMP|g" -e "s|$here|SELFTEST|g")
    if [ "$status" -ne "$want_status" ]; then
        echo "selftest: $transcript: exit status $status, expected $want_status"
        failures=$((failures + 1))
    fi
    if ! printf '%s\n' "$actual" | diff -u "expected/$transcript" - ; then
        echo "selftest: $transcript: the runner printed something else (diff above)"
        failures=$((failures + 1))
    fi
    if [ -n "$(ls -A "$TMPDIR")" ]; then
        echo "selftest: $transcript: temporary files left behind"
        failures=$((failures + 1))
    fi
}

check list-modes.out 0 --list-modes
check unknown-mode.out 2 --mode nosuch pass
check pass-skip.out 0 pass skip
check mismatch.out 1 --mode plain fail/mismatch.phpt
check leading-blank.out 1 --mode plain fail/leading-blank.phpt
check expectf-refuses.out 1 --mode plain fail/expectf-refuses.phpt
check expectf-line-end.out 1 --mode plain fail/expectf-line-end.phpt
check bad-regex.out 1 --mode plain fail/bad-regex.phpt
check malformed.out 1 fail/no-file.phpt fail/unknown-section.phpt
check run-number.out 1 --mode twice,two-processes fail/run-number.phpt
check boundary.out 1 --mode twice fail/boundary.phpt
check hang.out 1 --mode plain --timeout 1 fail/hang.phpt

rm -rf "$TMPDIR"
if [ "$failures" -ne 0 ]; then
    echo "selftest: $failures problem(s)"
    exit 1
fi
echo "selftest: the runner reports every case as expected"
