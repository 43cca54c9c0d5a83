#!/usr/bin/env bash
# Builds and starts one of the programs.
#   scripts/run.sh [--demo] [--windows] [quellar|brisvane]
# --demo first writes a demo game installation under build/run/demo and starts the program on
# it; without it the program looks for the game as a player's would. --windows builds the native
# Windows program instead and starts it under Wine (on the demo, in a Wine prefix of its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=0
windows=0
program=quellar
folder=addon_manager
for arg in "$@"; do
    case "$arg" in
        --demo) demo=1 ;;
        --windows) windows=1 ;;
        quellar) program=quellar folder=addon_manager ;;
        brisvane) program=brisvane folder=save_manager ;;
        -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
        *) echo "unknown argument: $arg (see --help)" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
build="$root/build/run"
if [ "$windows" -eq 0 ] || [ "$demo" -eq 1 ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    targets=(make_demo)
    [ "$windows" -eq 0 ] && targets+=("$program")
    cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
fi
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

if [ "$windows" -eq 1 ]; then
    windows_build="$root/build/run-windows"
    cmake -S "$root" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_GUI=OFF -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$windows_build" -j "$(nproc)" --target "${program}_win32"
    exe=$(find "$windows_build/$folder/win32" -maxdepth 1 -iname "$program.exe" | head -1)
    wine=/usr/lib/wine/wine64
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if [ "$demo" -eq 1 ]; then
        # Wine wants a prefix it made itself: the demo goes into one of its own.
        source "$root/scripts/wine-demo.sh"
        wine_demo_prefix "$WINEPREFIX" "$build/demo-wine"
        echo "Demo installation in the Wine prefix $WINEPREFIX"
    fi
    exec "$wine" "$exe"
fi

# Qt wants a private runtime folder; a root shell or a bare session may not have one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
exec "$build/$folder/qt/$program"
