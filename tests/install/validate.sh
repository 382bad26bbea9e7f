#!/usr/bin/env bash
# The desktop's own validators on an installed file; any remark at all fails, since
# desktop-file-validate reports even its errors with a zero status.
#   validate.sh desktop <file.desktop> | metainfo <file.metainfo.xml> | man <page.1>
set -uo pipefail
case $1 in
desktop) out=$(desktop-file-validate "$2" 2>&1) ;;
metainfo) out=$(appstreamcli validate --no-net --strict "$2" 2>&1) ;;
# man's own warnings, and the page must say something: its name and synopsis at least.
man)
    out=$(MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null)
    [ -z "$out" ] && ! MANWIDTH=80 man -l "$2" 2>/dev/null | grep -q '^SYNOPSIS' &&
        out="no SYNOPSIS in the rendered page"
    true
    ;;
*)
    echo "usage: validate.sh desktop|metainfo|man <file>" >&2
    exit 2
    ;;
esac
status=$?
[ -n "$out" ] && echo "$out"
if [ $status != 0 ] || { [ "$1" != metainfo ] && [ -n "$out" ]; }; then
    echo "FAIL: $2"
    exit 1
fi
echo "valid: $2"
