#!/bin/bash
# Compares the outputs of two builds of the encoder on the black-box set: the command lines that
# encoder_program_test runs over the test media.
#
#   scripts/compare-encoders.sh OLD_ASAPI NEW_ASAPI [BUILD_DIR]
#
# BUILD_DIR (default: build) holds the built encoder_program_test and its test media (made by
# `ctest -R encoder_make_media` or any encoder test run). The test program runs once with each
# encoder (ASAPI_ENCODER), keeping every run's output file (ASAPI_RECORD_DIR, see
# tests/encoder/Harness.cpp); runs that build on earlier ones, such as a join of conversions,
# take the intermediates of the same encoder. Each run is then compared by its exit code and by
# the md5 of its output's bytes. Where the bytes differ the script compares what a reader gets
# out of the file: every packet of every stream with its time and size and md5 (ffmpeg's
# framemd5), and the container's and streams' fields and chapters as ffprobe shows them. Some
# muxers write random identifiers into each file (Matroska and WebM their segment and track
# UIDs), so their bytes differ even between two runs of one encoder; give the same encoder twice
# to see which outputs do. GTEST_FILTER, as GoogleTest reads it, narrows the set.
#
# Prints one line per run that differs and a summary; exits 1 when any run differs in exit code
# or in content.
set -uo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,20p' "$0" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
build=$(realpath "${3:-build}")
program=$build/tests/encoder/encoder_program_test
if [ ! -x "$program" ] || [ ! -f "$build/test-media/encoder/done.stamp" ]; then
    echo "build encoder_program_test and make its media first (ctest -R encoder_make_media)" >&2
    exit 2
fi

work=$(mktemp -d /tmp/compare-encoders.XXXXXX)
echo "records in $work"
for side in old new; do
    mkdir -p "$work/$side"
    encoder=$old
    [ $side = new ] && encoder=$new
    echo "running the black-box set with the $side encoder ($encoder)"
    ASAPI_ENCODER=$encoder ASAPI_RECORD_DIR=$work/$side QT_QPA_PLATFORM=offscreen \
        "$program" --gtest_brief=1 >"$work/$side.log" 2>&1
    echo "  $(grep -E '^\[  (PASSED|FAILED)  \]' "$work/$side.log" | head -2 | tr '\n' ' ')"
done

# What a reader gets from a file, without the muxer's own identifiers.
content() {
    ffmpeg -nostdin -v error -i "$1" -map 0 -c copy -f framemd5 - 2>&1
    ffprobe -v error -show_format -show_streams -show_chapters "$1" 2>&1 |
        grep -v '^filename='
}

same=0
sameContent=0
different=0
while IFS=$'\t' read -r key code kept; do
    other=$(awk -F'\t' -v k="$key" '$1 == k' "$work/new/runs.txt")
    if [ -z "$other" ]; then
        echo "DIFFERENT $key: no such run with the new encoder"
        different=$((different + 1))
        continue
    fi
    otherCode=$(cut -f2 <<<"$other")
    otherKept=$(cut -f3 <<<"$other")
    hadOutput=yes
    [ "$kept" = - ] && hadOutput=no
    hasOutput=yes
    [ "$otherKept" = - ] && hasOutput=no
    if [ "$code" != "$otherCode" ] || [ "$hadOutput" != "$hasOutput" ]; then
        echo "DIFFERENT $key: exit $code -> $otherCode, output $kept -> $otherKept"
        different=$((different + 1))
        continue
    fi
    if [ "$kept" = - ]; then
        same=$((same + 1))
        continue
    fi
    a=$(md5sum <"$work/old/$kept" | cut -d' ' -f1)
    b=$(md5sum <"$work/new/$otherKept" | cut -d' ' -f1)
    if [ "$a" = "$b" ]; then
        same=$((same + 1))
    elif [ "$(content "$work/old/$kept" | md5sum)" = "$(content "$work/new/$otherKept" | md5sum)" ]
    then
        echo "CONTENT-SAME $key: the bytes differ, the streams and fields do not"
        sameContent=$((sameContent + 1))
    else
        echo "DIFFERENT $key: $kept"
        different=$((different + 1))
    fi
done <"$work/old/runs.txt"
extra=$(awk -F'\t' 'NR == FNR { seen[$1] = 1; next } !($1 in seen)' \
    "$work/old/runs.txt" "$work/new/runs.txt" | wc -l)
[ "$extra" -gt 0 ] && echo "DIFFERENT: $extra runs only with the new encoder"
different=$((different + extra))
files=$(awk -F'\t' '$3 != "-"' "$work/old/runs.txt" | wc -l)
echo "runs: $((same + sameContent + different)) ($files with an output file);" \
    "identical: $same; same content, other bytes: $sameContent; different: $different"
[ "$different" -eq 0 ]
