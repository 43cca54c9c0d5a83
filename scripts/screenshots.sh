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

for number in $(seq 90 99); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
export DISPLAY=":$number"
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done

mkdir -p "$root/packaging/screenshots"
for program in quellar:addon_manager:"Harrowgate Addon Manager" brisvane:save_manager:"Harrowgate Brisvane"; do
    IFS=: read -r name folder title <<<"$program"
    "$build/$folder/$name" &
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
