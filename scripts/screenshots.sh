#!/usr/bin/env bash
# Retakes the screenshots the AppStream metadata points at (packaging/screenshots/): both
# programs on the demo installation, on a virtual screen, each window captured alone.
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
trap 'kill $virtual_display 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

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
