#!/usr/bin/env bash
# Retakes the screenshots of packaging/screenshots/: both programs on the demo installation, on
# a virtual screen, each window captured alone; the Qt windows (which the AppStream metadata
# points at) and the native Windows ones under Wine (name-windows.png).
#   scripts/screenshots.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target quellar brisvane make_demo >/dev/null
WINEPREFIX=$("$build/tests/fixtures/make_demo" "$build/screenshot-demo")
export WINEPREFIX
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR

source "$root/scripts/virtual-display.sh"
start_virtual_display
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; kill $virtual_display 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

mkdir -p "$root/packaging/screenshots"
for program in quellar:addon_manager:"Harrowgate Addon Manager" brisvane:save_manager:"Harrowgate Brisvane"; do
    IFS=: read -r name folder title <<<"$program"
    "$build/$folder/qt/$name" &
    pid=$!
    window=$(xdotool search --sync --name "^$title")
    # The save manager with a campaign open, as a player sees it: the folder below the
    # campaigns, opened from the keyboard.
    if [ "$name" = brisvane ]; then xdotool windowfocus --sync "$window" key Down Return; fi
    sleep 1  # let it paint
    import -window "$window" "$root/packaging/screenshots/$name.png"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "packaging/screenshots/$name.png"
done

windows_build="$root/build/run-windows"
cmake -S "$root" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_GUI=OFF -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$windows_build" -j "$(nproc)" --target quellar_win32 brisvane_win32 >/dev/null
source "$root/scripts/wine-demo.sh"
wine_demo_prefix "$WINEPREFIX" "$build/screenshot-wine"
for program in quellar:addon_manager:"Harrowgate Addon Manager" brisvane:save_manager:"Harrowgate Brisvane"; do
    IFS=: read -r name folder title <<<"$program"
    exe=$(find "$windows_build/$folder/win32" -maxdepth 1 -iname "$name.exe")
    /usr/lib/wine/wine64 "$exe" >/dev/null 2>&1 &
    window=$(xdotool search --sync --name "^$title")
    if [ "$name" = brisvane ]; then xdotool windowfocus --sync "$window" key Down Return; fi
    sleep 2  # let it paint
    import -window "$window" "$root/packaging/screenshots/$name-windows.png"
    /usr/lib/wine/wineserver -k
    /usr/lib/wine/wineserver -w
    echo "packaging/screenshots/$name-windows.png"
done
