#!/usr/bin/env bash
# The real program under a real X server: the toolbar's "General Settings" and "About" open their
# windows centred over the main window, which is disabled meanwhile, and Cancel and OK give it
# back.
set -euo pipefail
app=$1
export APP="$app"
exec xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -u
    "$APP/splicora" 2>/dev/null &
    pid=$!
    trap "kill $pid 2>/dev/null" EXIT
    wait_for() {  # window title; prints the window id
        for _ in $(seq 1 50); do
            id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
            [ -n "$id" ] && { echo "$id"; return 0; }
            sleep 0.1
        done
        echo "no window \"$1\"" >&2
        return 1
    }
    wait_gone() {
        for _ in $(seq 1 50); do
            xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
            sleep 0.1
        done
        echo "window \"$1\" stays" >&2
        return 1
    }
    geometry() {  # window id; sets X, Y, WIDTH and HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$1")"
    }
    # Until the window stands centred on the point (within 8 pixels) and, where given, at its
    # size: where it opens, before anything is clicked in it.
    wait_placed() {  # window id, centre x, centre y[, width, height]
        for _ in $(seq 1 50); do
            geometry "$1"
            dx=$((X + WIDTH / 2 - $2)) dy=$((Y + HEIGHT / 2 - $3))
            if [ $((${dx#-} + ${dy#-})) -le 8 ] && [ "${4:-$WIDTH}x${5:-$HEIGHT}" = "${WIDTH}x$HEIGHT" ]; then
                return 0
            fi
            sleep 0.1
        done
        echo "window $1 at $X,$Y ${WIDTH}x$HEIGHT, not centred on $2,$3 ${4:-}${5:+x$5}" >&2
        return 1
    }
    click() { xdotool mousemove "$1" "$2" click 1; }

    main=$(wait_for "Splicora V.*") || exit 1
    wait_placed "$main" 640 400 798 542 || exit 1
    mx=$X my=$Y centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
    # Toolbar buttons are 56 wide after a 5-pixel border; the gaps are 8, 8, 12 and 8 wide.
    setting_x=$((mx + 5 + 56 * 9 + 8 + 8 + 12 + 28))
    about_x=$((setting_x + 56 + 8))
    bar_y=$((my + 32))

    click $setting_x $bar_y
    dialog=$(wait_for "Settings") || exit 1
    wait_placed "$dialog" $centre_x $centre_y || exit 1
    click $((X + 296 + 37)) $((Y + 419 + 12))   # Cancel
    wait_gone "Settings" || exit 1

    click $about_x $bar_y
    about=$(wait_for "About") || exit 1
    wait_placed "$about" $centre_x $centre_y || exit 1
    click $((X + 408 + 37)) $((Y + 167 + 88 + 12))   # OK
    wait_gone "About" || exit 1

    # The main window takes clicks again: General Settings opens once more, over it again.
    click $setting_x $bar_y
    dialog=$(wait_for "Settings") || exit 1
    wait_placed "$dialog" $centre_x $centre_y || exit 1
    echo "both dialogs opened centred and closed"
'
