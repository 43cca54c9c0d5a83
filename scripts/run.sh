#!/usr/bin/env bash
# Builds and starts one of the programs.
#   scripts/run.sh [--demo] [quellar|brisvane]
# --demo first writes a demo game installation and Wine prefix under build/run/demo and starts
# the program on it; without it the program looks for the game as a player's would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=0
program=quellar
folder=addon_manager
for arg in "$@"; do
    case "$arg" in
        --demo) demo=1 ;;
        quellar) program=quellar folder=addon_manager ;;
        brisvane) program=brisvane folder=save_manager ;;
        -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
        *) echo "unknown argument: $arg (see --help)" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$program" make_demo

if [ "$demo" -eq 1 ]; then
    WINEPREFIX=$("$build/tests/fixtures/make_demo" "$build/demo")
    export WINEPREFIX
    echo "Demo installation in $WINEPREFIX"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No desktop (a server or a fresh machine): use a virtual screen so the program still runs.
    export DISPLAY=:99
    if [ ! -S /tmp/.X11-unix/X99 ]; then
        Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
        sleep 1
    fi
    echo "No display found: the program runs on the virtual display $DISPLAY."
fi

# Qt wants a private runtime folder; a root shell or a bare session may not have one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
exec "$build/$folder/$program"
