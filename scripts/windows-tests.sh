#!/usr/bin/env bash
# The Windows build: the model and the Windows backends cross-compiled with MinGW-w64, and the
# model's tests run as Windows programs under Wine on a throwaway prefix inside the build folder.
#   scripts/windows-tests.sh [build folder] [native build folder]
# With the native build folder it also compares the registry reader with Wine itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")  # Wine wants an absolute prefix
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug -DHARROWGATE_WERROR=ON -DHARROWGATE_BUILD_GUI=OFF \
    -DHARROWGATE_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j "$(nproc)"

# Never the user's own prefix; headless; no Mono or Gecko installers.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
# The Win32 tests make real windows, which Wine shows on an X display: the caller's (the test
# command starts one), else a virtual one of our own.
unset WAYLAND_DISPLAY
virtual_display=
if [ -z "${DISPLAY:-}" ]; then
    source "$root/scripts/virtual-display.sh"
    start_virtual_display
fi
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    if [ -n "$virtual_display" ]; then kill "$virtual_display" 2>/dev/null || true; fi
}
trap stop_wine EXIT
"$wine" wineboot -i </dev/null >/dev/null 2>&1
# A bare X server has no window manager to confirm that a window is gone, and Wine waits two
# seconds for one at every window the Win32 tests close: theirs are left unmanaged.
window_tests=()
for exe in "$build"/tests/*win32_tests.exe; do
    window_tests+=("$(basename "$exe" .exe)")
    "$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$exe")\\X11 Driver" \
        /v Managed /d N /f >/dev/null 2>&1
done

# Output goes to files: Wine's helper processes keep the pipes of their starter open.
status=0
run_test() {
    local test=$1 label=$2
    local log="$build/$test${3:-}.log"
    if (cd "$build/tests" && "$wine" "$test.exe" --gtest_brief=1 </dev/null >"$log" 2>&1); then
        echo "$test ($label): $(grep -E '^\[  PASSED  \]' "$log")"
    else
        status=1
        echo "$test ($label) failed:"
        cat "$log"
    fi
}
for test in shared_tests addon_manager_tests save_manager_tests "${window_tests[@]}"; do
    run_test "$test" "Windows, under Wine"
done
# The windows again at 150 %, where twips and pixels no longer divide evenly.
desktop='HKCU\Control Panel\Desktop'
"$wine" reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
for test in "${window_tests[@]}"; do
    run_test "$test" "Windows at 144 DPI, under Wine" _144dpi
done
"$wine" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
# The programs themselves, started as a player starts them.
for script in "$root"/tests/e2e/*_win32.sh; do
    [ -e "$script" ] || continue
    echo "=== $(basename "$script" .sh) ==="
    "$script" "$build" || status=1
done
if [ $status -eq 0 ] && [ -n "${2:-}" ]; then
    "$root/tests/wine/registry_differential.sh" "$build" "$(realpath "$2")" || status=1
fi
exit $status
