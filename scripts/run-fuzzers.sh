#!/bin/sh
# Runs every fuzzer in DIR (the executables named *_fuzz) for SECONDS each, each from its own
# fresh corpus plus the seeds in fuzz/corpus/<name>/ when there are any, with the libFuzzer
# flags in fuzz/corpus/<name>.options (one or more on its first line) when there is such a
# file. Fails if any fuzzer finds a crash, or if DIR holds no fuzzer.
set -u
if [ $# -ne 2 ] || [ "$1" = "--help" ]; then
    echo "usage: $0 DIR SECONDS   (runs each DIR/*_fuzz for SECONDS seconds)" >&2
    [ $# -eq 1 ] && [ "$1" = "--help" ] && exit 0
    exit 2
fi
dir=$1
seconds=$2
case $seconds in
    ''|*[!0-9]*) echo "$0: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stopped from outside: end here (the EXIT trap cleans up) rather than go on to the next.
trap 'exit 1' INT TERM

passed=0
failed=0
for fuzzer in "$dir"/*_fuzz; do
    if [ ! -f "$fuzzer" ] || [ ! -x "$fuzzer" ]; then continue; fi
    name=$(basename "$fuzzer")
    corpus="$work/$name"
    mkdir -p "$corpus"
    seeds="$here/fuzz/corpus/$name"
    [ -d "$seeds" ] || seeds=""
    flags=""
    [ -f "$here/fuzz/corpus/$name.options" ] && flags=$(head -n 1 "$here/fuzz/corpus/$name.options")
    echo "== $name: $seconds s"
    # shellcheck disable=SC2086
    if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 $flags \
        -artifact_prefix="$work/$name-" "$corpus" $seeds >"$work/$name.log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$work/$name.log" | sed 's/^stat::/   /'
        # The last status line: coverage (cov) and features (ft) reached.
        grep -E '^#[0-9]+' "$work/$name.log" | tail -n 1 | sed 's/^/   /'
        passed=$((passed + 1))
    else
        echo "   FAILED; its log ends:"
        tail -n 40 "$work/$name.log" | sed 's/^/   /'
        for artifact in "$work/$name"-*; do
            [ -f "$artifact" ] || continue
            echo "   input that failed (hex):"
            od -A x -t x1z -v "$artifact" | head -n 20 | sed 's/^/   /'
        done
        failed=$((failed + 1))
    fi
done

if [ $((passed + failed)) -eq 0 ]; then
    echo "$0: no fuzzer (*_fuzz) in $dir" >&2
    exit 1
fi
echo "fuzzers: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
