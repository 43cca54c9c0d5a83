#!/usr/bin/env bash
# Quellar.exe under Wine, started as a player starts it: the game registered with Wine's own
# reg.exe, the program alone in a folder of its own, clicked with xdotool. Switches an addon off
# and on again, shows the official marker, closes with Alt+F4; unregistered, it says so in a box
# and ends without its window. Leaves a screenshot in the build folder.
#   tests/e2e/quellar_win32.sh <Windows build folder>
# scripts/windows-tests.sh runs it with WINEPREFIX and DISPLAY set.
set -euo pipefail

fail() {
    echo "quellar_win32: FAILED: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: $0 <Windows build folder>"
build=$(realpath "$1")
built_exe="$build/addon_manager/win32/Quellar.exe"
wine=/usr/lib/wine/wine64
[ -f "$built_exe" ] || fail "no $built_exe: build the target quellar_win32"
[ -f "${WINEPREFIX:-/nonexistent}/system.reg" ] ||
    fail "WINEPREFIX must name a prefix Wine has made (scripts/windows-tests.sh makes one)"
[ -n "${DISPLAY:-}" ] || fail "no X display (scripts/windows-tests.sh starts one)"
for tool in xdotool import x86_64-w64-mingw32-objdump; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
export WINEDEBUG=${WINEDEBUG:--all}

# Only system libraries: the program is one file.
imports=$(x86_64-w64-mingw32-objdump -p "$built_exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
for dll in $imports; do
    case "$dll" in
        kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | \
            advapi32.dll | msvcrt.dll | api-ms-win-crt-*.dll) ;;
        *) fail "Quellar.exe imports $dll, which Windows does not bring" ;;
    esac
done

# The program alone in its folder, with no library beside it.
program_dir="$WINEPREFIX/drive_c/Quellar"
rm -rf "$program_dir"
mkdir -p "$program_dir"
cp "$built_exe" "$program_dir/"
exe="$program_dir/Quellar.exe"

game_windows='C:\Games\Operation Flashpoint'
game="$WINEPREFIX/drive_c/Games/Operation Flashpoint"
key='HKLM\Software\Codemasters\Operation Flashpoint'
rm -rf "$game"
mkdir -p "$game/AddOns" "$game/Res/AddOns" "$game/Missions" "$game/MPMissions"
# Sorted as the list shows them: bas_ah6.pbo first, O.PBO (official) last.
for name in bas_ah6.pbo CoC_UA.pbo jam_magazines.pbo O.PBO fdf_su34.pbx; do
    echo "$name" >"$game/AddOns/$name"
done
addons() { (cd "$game/AddOns" && printf '%s ' *); }
initial=$(addons)

log="$build/quellar_win32_e2e.log"
quellar_pid=
stop_quellar() {
    if [ -n "$quellar_pid" ] && kill -0 "$quellar_pid" 2>/dev/null; then
        kill "$quellar_pid" 2>/dev/null || true
    fi
}
trap stop_quellar EXIT

# Starts Quellar.exe from its folder, the message box's text traced into the log.
start_quellar() {
    (cd "$program_dir" &&
        exec env WINEDEBUG=-all,trace+msgbox "$wine" "$exe" </dev/null >"$log" 2>&1) &
    quellar_pid=$!
}

# The id of the first visible window whose title matches, waiting up to ten seconds.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$quellar_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to ten seconds for Quellar.exe to end; its exit code in $exit_code.
wait_for_exit() {
    for _ in $(seq 1 100); do
        if ! kill -0 "$quellar_pid" 2>/dev/null; then
            exit_code=0
            wait "$quellar_pid" || exit_code=$?
            quellar_pid=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

wait_for_file() {
    for _ in $(seq 1 50); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# A click at a place in twips inside the client area, 15 twips to the pixel at 96 DPI (on a bare
# X server the window's X window is its client area).
click_at() {
    xdotool mousemove --window "$window" $(($1 / 15)) $(($2 / 15)) click 1
    sleep 0.3
}

# The colour of a pixel of the client area, as "red,green,blue".
pixel_at() {
    import -window "$window" -crop "1x1+$(($1 / 15))+$(($2 / 15))" +repage -depth 8 txt:- |
        grep -o 'srgb([0-9,]*)' | tr -d 'srgb()' | head -1
}

echo "Registered: the window, a move off and on, the marker, Alt+F4"
"$wine" reg add "$key" /v MAIN /d "$game_windows" /f /reg:32 >/dev/null 2>&1 ||
    fail "reg add could not register the game"
start_quellar
window=$(wait_for_window '^Harrowgate Addon Manager') ||
    fail "no window appeared; Quellar.exe said: $(cat "$log")"
echo "  window $window: $(xdotool getwindowname "$window")"
# The design's client area, 6390 x 6660 twips, at 96 DPI: the clicks below count on it.
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: *//p')
[ "$geometry" = 426x444 ] || fail "the client area is $geometry, not the design's 426x444"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The first entry of the active list (bas_ah6.pbo), then "---->" (cmd2, 2700,2925 1005x375).
click_at 690 345
click_at 3202 3112
wait_for_file "$game/AddOns/bas_ah6.pbx" ||
    fail "bas_ah6.pbo was not switched off; the folder holds: $(addons)"
[ ! -e "$game/AddOns/bas_ah6.pbo" ] || fail "bas_ah6.pbo is still there beside its .pbx"
# And on again: the first entry of the inactive list, then "<----" (cmd3, 2700,3420).
click_at 4515 345
click_at 3202 3607
wait_for_file "$game/AddOns/bas_ah6.pbo" ||
    fail "bas_ah6.pbx was not switched on again; the folder holds: $(addons)"
[ "$(addons)" = "$initial" ] || fail "other files were touched: $(addons)"

# The official O.PBO, last in the list, made current by the End key: the green marker shows.
click_at 690 345
xdotool key --clearmodifiers End
sleep 0.5
marker=$(pixel_at 2760 4860)
[ "$marker" = "128,255,128" ] || fail "the marker is not showing in light green (saw ${marker:-nothing})"
# The pointer away, and with it the list's tip, for the screenshot.
xdotool mousemove 1000 740
sleep 0.5
import -window root "$build/quellar-win32.png" || fail "no screenshot"
echo "  screenshot: $build/quellar-win32.png"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_for_exit || fail "Quellar.exe did not end after Alt+F4"
[ "$exit_code" -eq 0 ] || fail "Quellar.exe ended with $exit_code after Alt+F4"
echo "  ended with 0 after Alt+F4"

echo "Unregistered: the message box, nothing renamed, no window"
"$wine" reg delete "$key" /v MAIN /f /reg:32 >/dev/null 2>&1 || fail "reg delete failed"
before=$(addons)
start_quellar
box=$(wait_for_window '^Quellar$') || fail "no message box appeared; Quellar.exe said: $(cat "$log")"
# Wine's trace of the box's text, since X shows no text of it.
grep -q 'L"OFP not registered correctly"' "$log" ||
    fail "the box does not say 'OFP not registered correctly': $(grep msgbox "$log" || true)"
if xdotool search --onlyvisible --name '^Harrowgate Addon Manager' >/dev/null 2>&1; then
    fail "the main window shows behind the box"
fi
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_for_exit || fail "Quellar.exe did not end after its box was closed"
[ "$exit_code" -eq 1 ] || fail "Quellar.exe ended with $exit_code, not 1, without the game"
[ "$(addons)" = "$before" ] || fail "files changed: $(addons)"
echo "  said 'OFP not registered correctly' and ended with 1"
echo "quellar_win32: passed"
