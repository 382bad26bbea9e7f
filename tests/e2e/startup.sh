#!/usr/bin/env bash
# The real program under a real X server: started with two videos, it opens its window with the
# caption from Preferences.ini and keeps running until it is closed. When it does not, what the
# program and the X server said is shown.
set -euo pipefail
app=$1
media=$2
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export APP="$app" MEDIA="$media" LOGS="$logs"
status=0
xvfb-run -a -e "$logs/xvfb.log" -s "-screen 0 1280x800x24" bash -c '
    set -u
    "$APP/splicora" "$MEDIA/av.avi" "$MEDIA/silent.mp4" 2>"$LOGS/program.log" &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --name "^Splicora V2\.0$" >/dev/null 2>&1; then
            kill -0 "$pid" || { echo "the program ended early"; exit 1; }
            kill "$pid"
            wait "$pid" 2>/dev/null
            echo "window shown"
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || {
            wait "$pid"
            echo "the program ended before showing its window (status $?)"
            exit 1
        }
        sleep 0.1
    done
    echo "no window within 10 s"
    kill "$pid"
    exit 1
' || status=$?
if [ "$status" -ne 0 ]; then
    for log in "$logs"/program.log "$logs"/xvfb.log; do
        [ -s "$log" ] && { echo "--- ${log##*/}"; cat "$log"; }
    done
fi
exit "$status"
