# e2e_lib.sh: the checks the end-to-end scripts are written with. Each
# check reports a failure and lets the script go on; e2e_done ends the
# script with the number of failures as its status.

E2E_FAILURES=0
E2E_TMP=$(mktemp -d /tmp/e2e.XXXXXX)
trap 'rm -rf "$E2E_TMP"' EXIT

e2e_fail() {
    echo "FAIL: $1" >&2
    shift
    for detail in "$@"; do printf '%s\n' "$detail" | sed 's/^/    /' >&2; done
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

# Runs a command, keeping its stdout, stderr and status in OUT, ERR, STATUS.
e2e_run() {
    "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

check_eq() {   # name expected actual
    [ "$2" == "$3" ] || e2e_fail "$1" "expected:" "$2" "actual:" "$3"
}

check_contains() {   # name haystack needle
    case "$2" in
        *"$3"*) ;;
        *) e2e_fail "$1" "missing:" "$3" "in:" "$2" ;;
    esac
}

check_lacks() {   # name haystack needle
    case "$2" in
        *"$3"*) e2e_fail "$1" "unexpected:" "$3" "in:" "$2" ;;
    esac
}

e2e_done() {
    [ "$E2E_FAILURES" -eq 0 ] && echo "all checks passed"
    exit "$E2E_FAILURES"
}
