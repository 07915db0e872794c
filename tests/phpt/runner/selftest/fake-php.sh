#!/bin/sh
# fake-php.sh: stands in for php and php-embed in the runner's self-test.
#
#   fake-php.sh [-n] [-d name=value]... script [args...]         (as php)
#   fake-php.sh --embed [-n] [-d name=value]... [--requests N]... file...
#                                                     (as php-embed)
#
# It prints each script line by line, as PHP prints a file without tags,
# except for lines that start with "@@", which it carries out:
#   @@ini                 each -d setting it was given, one a line
#   @@args                the script's arguments, joined by "|"
#   @@script              the script's file name
#   @@cat FILE            the file FILE, relative to the working directory
#   @@setting-file NAME   the file named by the value of setting NAME
#   @@stderr TEXT         TEXT on standard error
#   @@crlf TEXT           TEXT ended by CR LF
#   @@run                 which run of this file in the process this is
#   @@exit N              the end of the script; the process ends with status N
#   @@hang                a wait far longer than any time-out
# As php-embed it runs the files one after the other, numbering the runs
# of each file.

embed=
if [ "${1:-}" = --embed ]; then
    embed=1
    shift
fi
settings=
while [ $# -gt 0 ]; do
    case $1 in
        -n) shift ;;
        -d) settings="$settings$2
"
            shift 2 ;;
        --requests|--threads|--processes) shift 2 ;;
        *) break ;;
    esac
done
status=0

# run_script FILE RUN [ARGS...]
run_script() {
    file=$1
    run=$2
    shift 2
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in
            @@ini) printf '%s' "$settings" ;;
            @@args)
                joined=
                for arg in "$@"; do
                    joined="$joined${joined:+|}$arg"
                done
                printf '%s\n' "$joined" ;;
            @@script) printf '%s\n' "${file##*/}" ;;
            "@@cat "*) cat "${line#@@cat }" ;;
            "@@setting-file "*)
                name=${line#@@setting-file }
                cat "$(printf '%s' "$settings" | sed -n "s|^$name=||p")" ;;
            "@@stderr "*) printf '%s\n' "${line#@@stderr }" >&2 ;;
            "@@crlf "*) printf '%s\r\n' "${line#@@crlf }" ;;
            @@run) printf '%s\n' "$run" ;;
            "@@exit "*)
                status=${line#@@exit }
                return ;;
            @@hang) sleep 600 ;;
            *) printf '%s\n' "$line" ;;
        esac
    done < "$file"
}

if [ -n "$embed" ]; then
    seen=
    for file in "$@"; do
        seen="$seen$file
"
        run_script "$file" "$(printf '%s' "$seen" | grep -c -x -F -e "$file")"
    done
else
    script=$1
    shift
    run_script "$script" 1 "$@"
fi
exit "$status"
