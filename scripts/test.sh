#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test twice, once with
# warnings as errors and once under AddressSanitizer and UndefinedBehaviorSanitizer, then builds
# and checks the Debian package, cross-builds the model for Windows and runs its tests under Wine,
# and last runs each fuzz target for a minute.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

echo "=== format ==="
(cd "$root" && { git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print; } |
    xargs clang-format --dry-run --Werror)

# The end-to-end tests need an X server; start a virtual one unless one was given.
if [ -z "${DISPLAY:-}" ]; then
    source "$root/scripts/virtual-display.sh"
    start_virtual_display
    trap 'kill $virtual_display 2>/dev/null || true' EXIT
fi

run_build() {
    local name=$1
    shift
    local dir="$root/build/$name"
    echo "=== $name build ==="
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DHARROWGATE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

run_build ci -DHARROWGATE_BUILD_BENCH=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_build sanitize -DHARROWGATE_SANITIZE=ON
echo "=== release: Debian package, Windows installer and zip ==="
release=$("$root/scripts/package.sh" "$root/build/release")
deb=$(grep '\.deb$' <<<"$release")
"$root/tests/packaging/package_test.sh" "$deb" "$root/build/ci/tests/fixtures/make_demo" \
    "$root/build/ci/bench/startup_timer"
echo "=== windows build (under Wine) ==="
"$root/scripts/windows-tests.sh" "$root/build/windows" "$root/build/ci"
echo "=== Windows release (under Wine) ==="
"$root/tests/packaging/windows_release_test.sh" "$(grep -- '-setup\.exe$' <<<"$release")" \
    "$(grep -- '-windows\.zip$' <<<"$release")" "$root/build/release-test"
# After the Windows tests, whose wineboot prefix seeds the registry fuzzer.
if command -v clang++ >/dev/null; then
    echo "=== fuzzing, 60 s a target ==="
    "$root/scripts/fuzz.sh" 60
fi
echo "All tests passed."
