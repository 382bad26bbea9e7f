#!/usr/bin/env bash
# Runs fuzz targets built by `make fuzz` one after another, each for SECONDS from its corpus in
# tests/fuzz/<target>/, at a lower priority so that the machine stays usable. The inputs that
# libFuzzer finds go to BUILD/fuzz-corpus/<target>/ and the input of a fault to
# BUILD/fuzz-faults/<target>/, never into the repository; each run's whole output is kept in
# BUILD/fuzz-logs/<target>.log. Prints one line of figures per target, and fails when a target
# found a fault.
# Usage: fuzz.sh BUILD SECONDS TARGET...
set -uo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1

status=0
for target in "$@"; do
    program=$build/tests/fuzz/fuzz_$target
    corpus=$build/fuzz-corpus/$target
    faults=$build/fuzz-faults/$target
    log=$build/fuzz-logs/$target.log
    mkdir -p "$corpus" "$faults" "$(dirname "$log")"
    # New inputs go to the first folder; the repository's corpus is only read.
    nice -n 10 "$program" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$faults/" "$corpus" "$source_dir/tests/fuzz/$target" >"$log" 2>&1
    result=$?
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    field() { grep -oE "$1: *[0-9]+" <<<"$last" | grep -oE '[0-9]+$'; }
    stat() { grep -oE "stat::$1: *[0-9]+" "$log" | grep -oE '[0-9]+$'; }
    inputs=$(find "$corpus" "$source_dir/tests/fuzz/$target" -type f | wc -l)
    line="$target: $(stat number_of_executed_units) runs, $(stat average_exec_per_sec)/s, cov $(field cov), ft $(field ft), corpus $(field corp) inputs in use ($inputs files)"
    if [ "$result" -ne 0 ]; then
        line+="; FAULT (status $result), see $log and $faults/"
        status=1
    fi
    echo "$line"
done
exit $status
