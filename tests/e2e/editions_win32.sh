#!/usr/bin/env bash
# Both Windows programs under Wine on a machine with Cold War Assault 1.99 registered under its
# own key only, as its installer writes it: Quellar.exe switches an addon of that game off,
# Brisvane.exe opens the player's campaigns (naming the edition in its drive list) and SCROLL
# LOCK backs the save up there. Then Brisvane.exe on a Remastered profile in the prefix user's
# %APPDATA%, and on a retail game below Program Files whose saves are in the virtual store.
#   editions_win32.sh <windows build folder>    (WINEPREFIX and DISPLAY set, as
#                                                scripts/windows-tests.sh sets them)
set -euo pipefail
build=$(realpath "$1")
wine=/usr/lib/wine/wine64
: "${WINEPREFIX:?is set by scripts/windows-tests.sh}"
: "${DISPLAY:?an X display is needed}"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is needed"; exit 1; }
export WINEDEBUG=${WINEDEBUG:--all}

retail_key='Software\Codemasters\Operation Flashpoint'
key='Software\Bohemia Interactive Studio\ColdWarAssault'
game="$WINEPREFIX/drive_c/CWA"
campaigns="$game/Users/Ranger/Saved/campaigns"
# The prefix user's profile folder, as Wine names it after the user.
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public | head -1)
work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
    "$wine" reg delete "HKLM\\$key" /reg:32 /f >/dev/null 2>&1 || true
    "$wine" reg delete "HKCU\\$key" /f >/dev/null 2>&1 || true
    "$wine" reg delete "HKLM\\$retail_key" /reg:32 /f >/dev/null 2>&1 || true
    "$wine" reg delete "HKCU\\$retail_key" /f >/dev/null 2>&1 || true
    rm -rf "$work" "$game" "$profile/AppData/Roaming/CWR" "$profile/AppData/Local/VirtualStore" \
        "$WINEPREFIX/drive_c/Program Files/OFP"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "program output:"; cat "$work/program.log" 2>/dev/null || true
    exit 1
}
start() {
    (cd "$work" && WINEDEBUG=-all,+debugstr exec "$wine" "$1") >"$work/program.log" 2>&1 &
    program=$!
}
# Brisvane.exe opens `$1`, saying `$2` in its diagnostics, and backs the save up there; a
# screenshot to `$3` in the build folder. (The drive list's label is the form tests' to check: a drop-down
# list's text cannot be read from another process.)
brisvane_backs_up() {
    local opened=$1 named=$2 window
    printf 'first save' >"$opened/save.fps"
    start "$build/save_manager/win32/Brisvane.exe"
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Harrowgate Brisvane$' | head -n 1) ||
        fail "Brisvane.exe showed no window"
    sleep 1
    [ -z "${3:-}" ] || import -window "$window" "$build/$3"
    # The debugger output, which Wine's debugstr channel shows, says what was opened.
    grep -Fq "$named" "$work/program.log" || fail "the debugger output does not say: $named"
    xdotool windowfocus --sync "$window"
    xdotool key Scroll_Lock Scroll_Lock
    for _ in $(seq 1 70); do [ -f "$opened/save1.fps" ] && break; sleep 0.1; done
    [ -f "$opened/save1.fps" ] && [ ! -f "$opened/save.fps" ] ||
        fail "SCROLL LOCK made no backup in $opened: $(ls "$opened")"
    stop "$window"
}
stop() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key alt+F4
    for _ in $(seq 1 100); do
        kill -0 "$program" 2>/dev/null || { program=; return; }
        sleep 0.1
    done
    fail "Alt+F4 did not end the program"
}

# Only the 1.99 key: nothing of the retail game's.
"$wine" reg delete "HKLM\\$retail_key" /reg:32 /f >/dev/null 2>&1 || true
"$wine" reg delete "HKCU\\$retail_key" /f >/dev/null 2>&1 || true
"$wine" reg add "HKLM\\$key" /v MAIN /d 'C:\CWA' /reg:32 /f >/dev/null 2>&1
"$wine" reg add "HKCU\\$key" /v "Player Name" /d Ranger /f >/dev/null 2>&1
rm -rf "$game"
mkdir -p "$game/AddOns" "$game/Res/AddOns" "$game/Missions" "$game/MPMissions" "$campaigns"
for name in bas_ah6.pbo O.PBO; do echo "$name" >"$game/AddOns/$name"; done
printf 'first save' >"$campaigns/save.fps"

start "$build/addon_manager/win32/Quellar.exe"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Harrowgate Addon Manager' | head -n 1) ||
    fail "Quellar.exe showed no window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The first entry of the active list, then "---->", at 96 DPI 15 twips a pixel.
xdotool mousemove --window "$window" 46 23 click 1
sleep 0.3
xdotool mousemove --window "$window" 213 207 click 1
for _ in $(seq 1 50); do [ -e "$game/AddOns/bas_ah6.pbx" ] && break; sleep 0.1; done
[ -e "$game/AddOns/bas_ah6.pbx" ] || fail "Quellar.exe did not switch the 1.99 game's addon off"
stop "$window"
echo "Quellar.exe works on the game found by Cold War Assault's key"

brisvane_backs_up "$campaigns" 'Using Cold War Assault 1.99:' brisvane-win32-cwa.png
echo "Brisvane.exe opens and backs up the campaigns of the game found by Cold War Assault's key"

"$wine" reg delete "HKLM\\$key" /reg:32 /f >/dev/null 2>&1
"$wine" reg delete "HKCU\\$key" /f >/dev/null 2>&1
remastered="$profile/AppData/Roaming/CWR/Users/Ranger/Saved/campaigns"
mkdir -p "$remastered"
brisvane_backs_up "$remastered" 'Using Cold War Assault Remastered:' brisvane-win32-remastered.png
rm -rf "$profile/AppData/Roaming/CWR"
echo "Brisvane.exe opens and backs up a Remastered profile's campaigns in %APPDATA%"

"$wine" reg add "HKLM\\$retail_key" /v MAIN /d 'C:\Program Files\OFP' /reg:32 /f >/dev/null 2>&1
"$wine" reg add "HKCU\\$retail_key" /v "Player Name" /d Ranger /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/Program Files/OFP/Users/Ranger/Saved/campaigns"
stored="$profile/AppData/Local/VirtualStore/Program Files/OFP/Users/Ranger/Saved/campaigns"
mkdir -p "$stored"
brisvane_backs_up "$stored" 'The virtual store holds'
echo "Brisvane.exe opens the virtual store's copy of a retail game's campaigns"
