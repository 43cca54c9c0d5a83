#!/usr/bin/env bash
# Builds and starts one of the programs.
#   scripts/run.sh [--demo [--edition retail|cwa|steam|gog|remastered]] [--windows] [quellar|brisvane]
# --demo first writes a demo game installation under build/run/demo and starts the program on
# it; without it the program looks for the game as a player's would. --edition picks the
# edition the demo holds (the retail game by default), laid out as the tests lay it out.
# --windows builds the native Windows program instead and starts it under Wine (on the demo, in
# a Wine prefix of its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=0
windows=0
edition=retail
program=quellar
folder=addon_manager
while [ $# -gt 0 ]; do
    arg=$1
    shift
    case "$arg" in
        --demo) demo=1 ;;
        --edition)
            edition=${1:-}
            shift || true
            case "$edition" in
                retail | cwa | steam | gog | remastered) ;;
                *) echo "unknown edition: $edition (retail, cwa, steam, gog, remastered)" >&2; exit 2 ;;
            esac
            ;;
        --windows) windows=1 ;;
        quellar) program=quellar folder=addon_manager ;;
        brisvane) program=brisvane folder=save_manager ;;
        -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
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
    WINEPREFIX=$("$build/tests/fixtures/make_demo" "$build/demo" --edition "$edition")
    export WINEPREFIX
    if [ "$edition" != retail ]; then
        # The demo machine's user folders (Steam's, the Remastered profiles) are in its home.
        export HOME="$build/demo/home"
        unset XDG_CONFIG_HOME XDG_DATA_HOME POSEIDON_USER_DIR
    fi
    if [ -d "$WINEPREFIX" ]; then
        echo "Demo installation ($edition) in $WINEPREFIX"
    else
        unset WINEPREFIX  # the Remastered edition, started natively by Steam: no prefix
        echo "Demo installation ($edition) in $build/demo/home, with no Wine prefix"
    fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No desktop (a server or a fresh machine): use a virtual screen so the program still runs.
    export DISPLAY=:99
    if [ ! -S /tmp/.X11-unix/X99 ]; then
        Xvfb "$DISPLAY" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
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
        if [ "$edition" = retail ]; then
            wine_demo_prefix "$WINEPREFIX" "$build/demo-wine"
        else
            wine_demo_edition "$build/demo" "$edition" "$build/demo-wine-$edition"
        fi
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
