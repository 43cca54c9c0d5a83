#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a given time on its seeds, dictionary and kept inputs. A failure leaves its
# input in build/fuzz/artifacts/<target>/: minimise it (-minimize_crash=1) and keep it under
# fuzz/regressions/<target>/, where the test suite runs it from then on.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]   (registry template path)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(registry template path)
"$root/scripts/install-deps.sh"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARROWGATE_BUILD_FUZZ=ON -DHARROWGATE_SANITIZE=ON -DHARROWGATE_BUILD_GUI=OFF \
    -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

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
    echo "=== $target: $seconds s ==="
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build/fuzz/${target}_fuzz" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
        -dict="$root/fuzz/$target.dict" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log" || {
        status=1
        tail -40 "$build/$target.log"
    }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|cov:' \
        "$build/$target.log" | tail -4
done
exit $status
