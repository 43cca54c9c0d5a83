#!/usr/bin/env bash
# The save manager on a machine where Steam runs the Remastered edition natively: no Wine prefix
# anywhere, a profile in the home folder. It opens that profile's campaigns and SCROLL LOCK backs
# the save up there.
#   brisvane_remastered.sh <brisvane> <make_demo>
set -euo pipefail
brisvane=$1 make_demo=$2
source "$(dirname "$0")/x_display.sh"
need_x_display

work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then kill "$program" 2>/dev/null && wait "$program" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$("$make_demo" "$work/demo" --edition remastered)
[ ! -e "$prefix" ] || { echo "FAIL: the demo left a Wine prefix"; exit 1; }
home=$work/demo/home
campaigns=$home/.config/CWR/Users/Ranger/Saved/campaigns
echo first > "$campaigns/save.fps"
fail() { echo "FAIL: $*"; ls -la "$campaigns"; cat "$work/brisvane.log"; exit 1; }

unset QT_QPA_PLATFORM WINEPREFIX XDG_CONFIG_HOME XDG_DATA_HOME POSEIDON_USER_DIR
(cd "$work" && HOME=$home exec "$brisvane") >"$work/brisvane.log" 2>&1 &
program=$!
window=$(timeout 20 xdotool search --sync --name '^Harrowgate Brisvane$' | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
grep -q "Using Cold War Assault Remastered: $campaigns" "$work/brisvane.log" ||
    fail "standard error does not say which campaigns were opened"

xdotool key Scroll_Lock
for _ in $(seq 1 70); do
    [ -f "$campaigns/save1.fps" ] && break
    sleep 0.1
done
[ -f "$campaigns/save1.fps" ] && [ ! -f "$campaigns/save.fps" ] || fail "SCROLL LOCK made no backup"
[ "$(cat "$campaigns/save1.fps")" = first ] || fail "backup holds the wrong save"
echo "the Remastered profile's save is backed up"
