#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test twice, once with
# warnings as errors and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

run_build() {
    local name=$1
    shift
    local dir="$root/build/$name"
    echo "=== $name build ==="
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DHARROWGATE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

run_build ci
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_build sanitize -DHARROWGATE_SANITIZE=ON
echo "All tests passed."
