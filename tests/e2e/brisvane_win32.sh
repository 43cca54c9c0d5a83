#!/usr/bin/env bash
# Brisvane.exe under Wine, as a player starts it: the game registered with Wine's own reg, the
# campaign opened by a double click, SCROLL LOCK backs its save up and PAUSE puts it back, Alt+F4
# ends it. Without a registered player it says so and ends, touching nothing. Leaves a
# screenshot of the window in the build folder.
#   brisvane_win32.sh <windows build folder>     (WINEPREFIX and DISPLAY set, as
#                                                  scripts/windows-tests.sh sets them)
set -euo pipefail
build=$(realpath "$1")
exe="$build/save_manager/win32/Brisvane.exe"
wine=/usr/lib/wine/wine64
: "${WINEPREFIX:?is set by scripts/windows-tests.sh}"
: "${DISPLAY:?an X display is needed}"
command -v xdotool >/dev/null || { echo "FAIL: xdotool is needed"; exit 1; }

game_key='Software\Codemasters\Operation Flashpoint'
game="$WINEPREFIX/drive_c/OFP"
campaign="$game/Users/Ranger/Saved/campaigns/1985"
work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
    "$wine" reg delete "HKLM\\$game_key" /reg:32 /f >/dev/null 2>&1 || true
    "$wine" reg delete "HKCU\\$game_key" /f >/dev/null 2>&1 || true
    rm -rf "$work" "$game"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "campaign folder:"; ls -la "$campaign" 2>&1 || true
    echo "program output:"; cat "$work/brisvane.log" 2>/dev/null || true
    exit 1
}
# Waits up to one five-second tick and a margin for a condition.
within_a_tick() {
    for _ in $(seq 1 70); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    return 1
}
# Starts the program from `$1`, as from a shortcut whose working folder that is.
start() {
    (cd "$1" && exec "$wine" "$exe") >"$work/brisvane.log" 2>&1 &
    program=$!
}
# Sets `code` to the program's exit code once it ended, waiting up to ten seconds.
wait_for_end() {
    code="still running"
    for _ in $(seq 1 100); do
        if ! kill -0 "$program" 2>/dev/null; then
            code=0
            wait "$program" || code=$?
            program=
            return
        fi
        sleep 0.1
    done
}
# Scroll Lock pressed twice: Xvfb's keymap does not lock it, and Wine, seeing its own lock state
# differ from the display's at the next key, would press it once more for the window. The two
# presses come in one tick, which counts them once.
press_scroll_lock() {
    xdotool windowfocus --sync "$1"
    xdotool key Scroll_Lock Scroll_Lock
}

# One file, needing only the system's own libraries: it runs from a folder of its own.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "objdump names no DLL Brisvane.exe imports"
for dll in $imports; do
    case $dll in
    advapi32.dll | comctl32.dll | comdlg32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | \
        shell32.dll | user32.dll) ;;
    *) fail "Brisvane.exe needs $dll, which is not part of Windows" ;;
    esac
done
mkdir "$work/program"
cp "$exe" "$work/program/"
exe="$work/program/Brisvane.exe"

# The game as its installer registers it: MAIN in the 32-bit view a 32-bit game writes to.
"$wine" reg add "HKLM\\$game_key" /v MAIN /d 'C:\OFP' /reg:32 /f >/dev/null 2>&1
"$wine" reg add "HKCU\\$game_key" /v "Player Name" /d Ranger /f >/dev/null 2>&1
rm -rf "$game"
mkdir -p "$campaign"
printf 'first save' >"$campaign/save.fps"

start "$work"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Harrowgate Brisvane$' | head -n 1) ||
    fail "no window named Harrowgate Brisvane appeared"
# A bare X server has no window manager: the X window is the client area, at 96 DPI 15 twips a
# pixel. Dir1 stands at (8, 32) and lists C:\, OFP, Users, Ranger, Saved, campaigns, 1985 in
# rows of 18 pixels inside its 2-pixel border: 1985 is the seventh.
xdotool mousemove --window "$window" 70 $((32 + 2 + 6 * 18 + 9)) click --repeat 2 --delay 80 1
sleep 1
import -window "$window" "$build/brisvane-win32.png"

press_scroll_lock "$window"
within_a_tick '[ -f "$campaign/save1.fps" ] && [ ! -f "$campaign/save.fps" ]' ||
    fail "SCROLL LOCK made no backup save1.fps of the campaign's save.fps"
[ "$(cat "$campaign/save1.fps")" = 'first save' ] || fail "save1.fps does not hold the save"
[ ! -e "$campaign/save2.fps" ] || fail "one press made two backups"

printf 'played on' >"$campaign/save.fps"
xdotool windowfocus --sync "$window"
xdotool key Pause
within_a_tick '[ ! -f "$campaign/save1.fps" ] && [ "$(cat "$campaign/save.fps")" = "first save" ]' ||
    fail "PAUSE did not put save1.fps back as save.fps"

xdotool windowfocus --sync "$window"
xdotool key alt+F4
wait_for_end
[ "$code" = 0 ] || fail "Alt+F4 did not end the program with 0: $code"
echo "Brisvane.exe backs up and reinstates a campaign's save; Alt+F4 ends it"

# Without a player: the message, no window, nothing touched, exit code 1 once it is answered.
"$wine" reg delete "HKCU\\$game_key" /v "Player Name" /f >/dev/null 2>&1
mkdir -p "$work/started here"
printf 'not the game' >"$work/started here/save.fps"
start "$work/started here"
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tesk$' | head -n 1) ||
    fail "no message box titled Tesk appeared"
said=$("$wine" "$build/tests/window_texts.exe" Tesk 2>/dev/null | tr -d '\r')
grep -Fxq 'OFP User not registered correctly' <<<"$said" || fail "the box says: $said"
if xdotool search --onlyvisible --name '^Harrowgate Brisvane$' >/dev/null; then
    fail "the window showed although the start failed"
fi
press_scroll_lock "$box"
sleep 6
[ "$(ls "$work/started here")" = save.fps ] && [ "$(cat "$work/started here/save.fps")" = 'not the game' ] ||
    fail "the folder it started in was touched: $(ls "$work/started here")"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_end
[ "$code" = 1 ] || fail "after the message the program ended with $code, not 1"
echo "without a player Brisvane.exe says so and ends with 1, touching nothing"
