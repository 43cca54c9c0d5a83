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
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
stop_wine() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; }
trap stop_wine EXIT
"$wine" wineboot -i </dev/null >/dev/null 2>&1

# Output goes to files: Wine's helper processes keep the pipes of their starter open.
status=0
for test in shared_tests addon_manager_tests save_manager_tests; do
    log="$build/$test.log"
    if (cd "$build/tests" && "$wine" "$test.exe" --gtest_brief=1 </dev/null >"$log" 2>&1); then
        echo "$test (Windows, under Wine): $(grep -E '^\[  PASSED  \]' "$log")"
    else
        status=1
        echo "$test (Windows, under Wine) failed:"
        cat "$log"
    fi
done
if [ $status -eq 0 ] && [ -n "${2:-}" ]; then
    "$root/tests/wine/registry_differential.sh" "$build" "$(realpath "$2")" || status=1
fi
exit $status
