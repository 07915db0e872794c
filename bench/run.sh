#!/bin/sh
# run.sh: runs the benchmarks and prints one table of their speeds.
#
#   bench/run.sh [--quick | --smoke] [--reps N] [--bin DIR] [NAME]
#
# Builds nothing: takes php, php-embed and bench-compile from DIR
# (default: build/bin of this checkout). NAME keeps only the benchmarks
# whose name contains it. --quick uses small sizes and fewer repetitions;
# --smoke runs everything once at a tiny size, only to check that each
# benchmark runs and prints its checksum.
#
# Each PHP program runs, in every mode of bench/modes, under php (a
# process per run) and under php-embed (N requests in one process, on 1
# and on 2 threads). Repetitions interleave the modes and the ways of
# running, so that the ratios compare runs made side by side; every
# figure is the median over the repetitions. The exit status is non-zero
# when a run failed or printed a checksum other than the first run's.
set -eu
set -f

here=$(cd "$(dirname "$0")" && pwd)
bin=$here/../build/bin
size_field=3 # the size column of the list below: 3 full, 4 quick, 5 smoke
reps=5
target_ms=1000 # how long one timed block of N runs or requests should take
min_count=8   # the fewest N: enough requests to share out between threads
filter=

usage() {
    sed -n '2,10s/^# \{0,1\}//p' "$0"
    exit "$1"
}

while [ $# -gt 0 ]; do
    case $1 in
        --quick) size_field=4 reps=3 target_ms=300 min_count=4 ;;
        --smoke) size_field=5 reps=1 target_ms=0 min_count=2 ;;
        --reps) reps=${2:?--reps needs a number}; shift ;;
        --bin) bin=${2:?--bin needs a directory}; shift ;;
        -h|--help) usage 0 ;;
        -*) echo "run.sh: unknown option $1" >&2; usage 2 ;;
        *) filter=$1 ;;
    esac
    shift
done

# name, program (below bench/php), then its size: full, quick, smoke.
# For "compile" the size is the generated source in bytes.
benchmarks='
loops     loops.php          300000   75000    100
calls     calls.php          60000    15000    20
fib       fib.php            25       22       5
strings   strings.php        50000    12000    20
arrays    arrays.php         30000    8000     20
template  template/page.php  100      100      3
compile   -                  4194304  524288   16384
'

php=$bin/php
embed=$bin/php-embed
compiler=$bin/bench-compile
for program in "$php" "$embed"; do
    if [ ! -x "$program" ]; then
        echo "run.sh: $program is missing; build first (./run build)" >&2
        exit 1
    fi
done
if ! date +%N | grep -q '^[0-9]'; then
    echo "run.sh: date +%N gives no nanoseconds; GNU date is needed" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/spindlecache-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
grep -v -e '^#' -e '^[[:space:]]*$' "$here/modes" >"$work/modes"
failed=0

# timed OUT TIMES COMMAND...: runs COMMAND TIMES times in a row, its
# output going to OUT (errors to OUT.err); prints the nanoseconds taken,
# or fails as soon as a run fails.
timed() {
    out=$1 times=$2
    shift 2
    : >"$out"
    : >"$out.err"
    start=$(date +%s%N)
    while [ "$times" -gt 0 ]; do
        "$@" >>"$out" 2>>"$out.err" </dev/null || return 1
        times=$((times - 1))
    done
    end=$(date +%s%N)
    echo $((end - start))
}

# checked OUT COUNT REFERENCE: true when OUT holds COUNT checksum lines,
# all equal to REFERENCE.
checked() {
    [ "$(grep -c '^checksum ' "$1")" -eq "$2" ] &&
        [ "$(grep '^checksum ' "$1" | sort -u)" = "$3" ]
}

median() {
    sort -n "$1" | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# rate NANOSECONDS: runs per second, with a sensible number of digits.
rate() {
    awk -v ns="$1" 'BEGIN { r = 1e9 / ns; printf (r < 10 ? "%.2f" : r < 100 ? "%.1f" : "%.0f"), r }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

row() {
    printf '%-9s %-8s %8s %10s %11s %9s %11s %6s %8s  %s\n' "$@"
}

# One PHP program: NAME SCRIPT SIZE.
php_benchmark() {
    name=$1 script=$here/php/$2 size=$3
    BENCH_SIZE=$size
    export BENCH_SIZE
    out=$work/$name.out

    # A first run gives the reference checksum and how many runs (or
    # requests) fill one timed block.
    if ! ns=$(timed "$out" 1 "$php" -n "$script") ||
        [ "$(grep -c '^checksum ' "$out")" -ne 1 ]; then
        row "$name" - "$size" FAILED
        sed -n '1,5s/^/    /p' "$out" "$out.err"
        failed=1
        return
    fi
    reference=$(grep '^checksum ' "$out")
    echo "$name $reference" >>"$work/checksums"
    count=$((target_ms * 1000000 / ns))
    [ "$count" -ge "$min_count" ] || count=$min_count
    [ "$count" -le 500 ] || count=500
    count=$(((count + 1) / 2 * 2))

    rep=0
    while [ "$rep" -lt "$reps" ]; do
        m=0
        while read -r mode settings; do
            m=$((m + 1))
            # $settings is split into words on purpose (set -f keeps it from globbing)
            # shellcheck disable=SC2086
            for way in cli embed1 embed2; do
                case $way in
                    cli) set -- "$count" "$php" -n $settings "$script" ;;
                    embed1) set -- 1 "$embed" -n $settings --requests "$count" --threads 1 "$script" ;;
                    embed2) set -- 1 "$embed" -n $settings --requests "$count" --threads 2 "$script" ;;
                esac
                if ns=$(timed "$out" "$@") && checked "$out" "$count" "$reference"; then
                    echo $((ns / count)) >>"$work/$name.$m.$way"
                elif [ ! -s "$work/$name.$m.bad" ]; then
                    {
                        echo "    $way failed or printed another checksum:"
                        grep "^checksum " "$out" | sort -u | sed -n "1,2s/^/      /p"
                        sed -n "1,5s/^/      /p" "$out.err"
                    } >>"$work/$name.$m.bad"
                fi
            done
        done <"$work/modes"
        rep=$((rep + 1))
    done

    m=0
    base=
    while read -r mode settings; do
        m=$((m + 1))
        if [ -s "$work/$name.$m.bad" ]; then
            row "$name" "$mode" "$size" FAILED
            cat "$work/$name.$m.bad"
            failed=1
            continue
        fi
        cli=$(median "$work/$name.$m.cli")
        one=$(median "$work/$name.$m.embed1")
        two=$(median "$work/$name.$m.embed2")
        [ "$m" -gt 1 ] || base=$one
        versus=-
        [ -z "$base" ] || versus=$(ratio "$base" "$one")
        row "$name" "$mode" "$size" "$(rate "$cli")" "$(rate "$one")" "$(ratio "$cli" "$one")" \
            "$(rate "$two")" "$(ratio "$one" "$two")" "$versus" "$count"
    done <"$work/modes"
}

# The compiler on a generated source of SIZE bytes.
compile_benchmark() {
    if [ ! -x "$compiler" ]; then
        echo "compile: skipped, $compiler is not built (bench/ is not part of the build)"
        return
    fi
    if ! "$compiler" --size "$1" --reps "$reps" >"$work/compile.out" 2>&1 ||
        ! grep -q '^full compile' "$work/compile.out"; then
        echo "compile: FAILED"
        sed -n '1,10s/^/    /p' "$work/compile.out"
        failed=1
        return
    fi
    cat "$work/compile.out"
}

echo "Spindlecache benchmarks: $(uname -m), $(nproc) CPUs, median of $reps, binaries in $bin"
echo "runs/s and req/s are per second of wall time; embed/cli and 2T/1T are ratios of speed."
echo
row benchmark mode size "cli run/s" "embed req/s" embed/cli "2T req/s" 2T/1T "vs base" "N"
compile_size=
echo "$benchmarks" | grep -v '^$' >"$work/list"
while read -r name script full quick smoke; do
    case $name in *"$filter"*) ;; *) continue ;; esac
    set -- "$full" "$quick" "$smoke"
    case $size_field in 3) size=$1 ;; 4) size=$2 ;; 5) size=$3 ;; esac
    if [ "$name" = compile ]; then
        compile_size=$size
    else
        php_benchmark "$name" "$script" "$size"
    fi
done <"$work/list"

if [ -s "$work/checksums" ]; then
    echo
    echo "checksums:"
    sed 's/^/  /' "$work/checksums"
fi
if [ -n "$compile_size" ]; then
    echo
    compile_benchmark "$compile_size"
fi
exit "$failed"
