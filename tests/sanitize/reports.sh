#!/usr/bin/env bash
# After `make sanitize`: prints every sanitizer report that the run left in the folder given,
# and fails when there is one.
set -uo pipefail
dir=$1
shopt -s nullglob
reports=("$dir"/*)
[ ${#reports[@]} -eq 0 ] && { echo "sanitize: no reports"; exit 0; }
for r in "${reports[@]}"; do
    echo "== $r"
    cat "$r"
done
echo "sanitize: ${#reports[@]} report(s) in $dir" >&2
exit 1
