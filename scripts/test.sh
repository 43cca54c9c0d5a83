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
    for number in $(seq 90 99); do
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
    done
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=":$number"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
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
echo "=== Debian package ==="
deb=$("$root/scripts/package.sh" "$root/build/package")
"$root/tests/packaging/package_test.sh" "$deb" "$root/build/ci/tests/fixtures/make_demo" \
    "$root/build/ci/bench/startup_timer"
echo "=== windows build (under Wine) ==="
"$root/scripts/windows-tests.sh" "$root/build/windows" "$root/build/ci"
# After the Windows tests, whose wineboot prefix seeds the registry fuzzer.
if command -v clang++ >/dev/null; then
    echo "=== fuzzing, 60 s a target ==="
    "$root/scripts/fuzz.sh" 60
fi
echo "All tests passed."
