#!/usr/bin/env bash
# The installed program itself, started on an X server of the test's own the way the desktop
# starts it: the Exec command of its installed desktop entry, with %F given two videos and the
# prefix's bin/ on the PATH. Its home is a fresh folder and no XDG variable is set, so its
# preferences must appear under ~/.config/splicora/, made from the shipped ones, and its temp
# folder's parent under ~/.cache/splicora/.
#   installed_program.sh <test dir> <media dir> <app id>
set -euo pipefail
if [ -z "${INSTALLED_PROGRAM_ON_XVFB:-}" ]; then
    exec env INSTALLED_PROGRAM_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
dir=$1 media=$2 id=$3
prefix=$dir/prefix
work=$(mktemp -d)
home=$work/home
err=$work/stderr
mkdir "$home"
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
read -r -a words <<<"$exec_line"
command=()
for word in "${words[@]}"; do
    if [ "$word" = %F ]; then
        command+=("$media/av.avi" "$media/silent.mp4")
    else
        command+=("$word")
    fi
done

env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home" \
    QT_QPA_PLATFORM=xcb PATH="$prefix/bin:$PATH" "${command[@]}" 2>"$err" &
pid=$!
preferences=$home/.config/splicora/Preferences.ini
for _ in $(seq 1 100); do
    [ -f "$preferences" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(cat "$err")"; exit 1; }
    sleep 0.1
done
[ -f "$preferences" ] || { echo "no $preferences within 10 s"; exit 1; }
# Its window shows once it has read the command line's videos; it is still running then.
window=
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^Splicora V" 2>/dev/null || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(cat "$err")"; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "no window within 10 s: $(cat "$err")"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(cat "$err")"; exit 1; }
cmp "$preferences" "$prefix/share/splicora/Preferences.ini"
[ -d "$home/.cache/splicora" ] || { echo "no ~/.cache/splicora"; exit 1; }
found=$(find "$home" -name Preferences.ini)
[ "$found" = "$preferences" ] || { echo "preferences found elsewhere: $found"; exit 1; }
echo "started from \"$exec_line\"; preferences made at ~/.config/splicora/Preferences.ini"
exit 0
