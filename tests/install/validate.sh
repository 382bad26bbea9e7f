#!/usr/bin/env bash
# The desktop's own validators on an installed file; any remark at all fails, since
# desktop-file-validate reports even its errors with a zero status.
#   validate.sh desktop <file.desktop> | metainfo <file.metainfo.xml>
set -uo pipefail
case $1 in
desktop) out=$(desktop-file-validate "$2" 2>&1) ;;
metainfo) out=$(appstreamcli validate --no-net --strict "$2" 2>&1) ;;
*)
    echo "usage: validate.sh desktop|metainfo <file>" >&2
    exit 2
    ;;
esac
status=$?
[ -n "$out" ] && echo "$out"
if [ $status != 0 ] || { [ "$1" = desktop ] && [ -n "$out" ]; }; then
    echo "FAIL: $2"
    exit 1
fi
echo "valid: $2"
