#!/usr/bin/env bash
# The save manager on a real X server: with another window focused, SCROLL LOCK backs the save
# up and PAUSE reinstates it within one tick; with Enable unticked nothing happens.
#   brisvane_hotkeys.sh <brisvane> <quellar> <make_demo>
set -euo pipefail
brisvane=$1 quellar=$2 make_demo=$3
source "$(dirname "$0")/x_display.sh"
need_x_display

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$("$make_demo" "$work/demo")
campaigns="$prefix/drive_c/Program Files/Codemasters/Operation Flashpoint/Users/Ranger/Saved/campaigns"
echo first > "$campaigns/save.fps"

fail() { echo "FAIL: $*"; ls -la "$campaigns"; exit 1; }
# Waits up to one tick and a margin for a condition.
within_a_tick() {
    for _ in $(seq 1 70); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}

export WINEPREFIX=$prefix
unset QT_QPA_PLATFORM
(cd "$work" && exec "$brisvane") >"$work/brisvane.log" 2>&1 &
pids+=($!)
(cd "$work" && exec "$quellar") >"$work/quellar.log" 2>&1 &
pids+=($!)
save_window=$(timeout 20 xdotool search --sync --name '^Harrowgate Brisvane$' | head -n 1)
other_window=$(timeout 20 xdotool search --sync --name '^Harrowgate Addon Manager' | head -n 1)
xdotool windowmove "$other_window" 500 0
xdotool windowfocus --sync "$other_window"

xdotool key Scroll_Lock
within_a_tick '[ -f "$campaigns/save1.fps" ] && [ ! -f "$campaigns/save.fps" ]' || fail "SCROLL LOCK made no backup"
[ "$(cat "$campaigns/save1.fps")" = first ] || fail "backup holds the wrong save"

echo second > "$campaigns/save.fps"
xdotool key Pause
within_a_tick '[ ! -f "$campaigns/save1.fps" ] && [ "$(cat "$campaigns/save.fps")" = first ]' || fail "PAUSE did not reinstate"

# Untick Enable (Check1 sits at 136,207 in the window's design layout) and press again.
xdotool mousemove --window "$save_window" 150 215 click 1
sleep 0.3
xdotool windowfocus --sync "$other_window"
xdotool key Scroll_Lock
sleep 6
[ -f "$campaigns/save.fps" ] && [ ! -f "$campaigns/save1.fps" ] || fail "a key acted while Enable was unticked"
echo "hot keys work"
