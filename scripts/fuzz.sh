#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a given time on its seeds, dictionary and kept inputs. A failure leaves its
# input in build/fuzz/artifacts/<target>/: minimise it (-minimize_crash=1) and keep it under
# fuzz/regressions/<target>/, where the test suite runs it from then on.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]   (registry template path mission)
#   scripts/fuzz.sh --runs N [target...]   runs each target for N inputs instead of a time
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=(-max_total_time=60)
if [ "${1:-}" = --runs ]; then
    limit=(-runs="$2")
    shift 2
elif [ $# -gt 0 ]; then
    limit=(-max_total_time="$1")
    shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(registry template path mission)
"$root/scripts/install-deps.sh"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARROWGATE_BUILD_FUZZ=ON -DHARROWGATE_SANITIZE=ON -DHARROWGATE_BUILD_GUI=OFF \
    -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

# The path target makes its prefix under TMPDIR: a folder of this run's own, so that a target
# killed before it could clean up leaves nothing behind. Those of killed runs go at the next.
for stale in "$build"/tmp/run-*; do
    [ -d "$stale" ] && ! kill -0 "${stale##*-}" 2>/dev/null && rm -rf "$stale"
done
export TMPDIR="$build/tmp/run-$$"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

# The registry files of a real prefix, where the Windows tests made one with wineboot.
wine_prefix="$root/build/windows/wineprefix"
status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    seeds=("$root/fuzz/seeds/$target" "$root/fuzz/regressions/$target")
    if [ "$target" = registry ] && [ -f "$wine_prefix/system.reg" ]; then
        mkdir -p "$build/wineboot-seeds"
        cp "$wine_prefix/system.reg" "$wine_prefix/user.reg" "$build/wineboot-seeds/"
        seeds+=("$build/wineboot-seeds")
    fi
    max_len=4096
    [ "$target" = registry ] && max_len=16384
    echo "=== $target: ${limit[0]#-} ==="
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz/${target}_fuzz" "$corpus" "${seeds[@]}" "${limit[@]}" \
        -dict="$root/fuzz/$target.dict" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log" || {
        status=1
        tail -40 "$build/$target.log"
    }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|cov:' \
        "$build/$target.log" | tail -4
done
exit $status
