#!/usr/bin/env bash
# Builds in Release and measures the programs against the bare system calls they cannot avoid:
# each figure as the program's time over the bare loop's, medians of interleaved repetitions.
#   scripts/bench.sh [--quick | --startup]
# --quick: the smallest sizes, a few repetitions; --startup: only the start-up figures.
# Needs an X display for the start-up figures; starts a virtual one (Xvfb) when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0 startup_only=0
[ "${1:-}" = "--quick" ] && quick=1
[ "${1:-}" = "--startup" ] && startup_only=1
"$root/scripts/install-deps.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_BENCH=ON \
    -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target harrowgate_bench make_bench_install startup_timer \
    bare_window window_freeze quellar brisvane >/dev/null

repetitions=5 rounds=15 filter='.'
[ "$quick" -eq 1 ] && repetitions=3 rounds=5 filter='/1/|/1000/|/20/'

if [ "$startup_only" -eq 0 ]; then
    echo "=== file work and game lookup (median of $repetitions interleaved repetitions) ==="
    csv=$("$build/bench/harrowgate_bench" --benchmark_filter="$filter" \
        --benchmark_repetitions="$repetitions" --benchmark_min_time=0.2 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
    echo "$csv" | awk -F, '
        /_median"/ {
            name = $1; gsub(/"/, "", name); sub(/\/real_time_median$/, "", name)
            kind = substr(name, 1, index(name, "/") - 1); work = substr(name, index(name, "/") + 1)
            time[kind, work] = $3; unit = $5
            if (!(work in seen)) { seen[work] = 1; order[++n] = work }
        }
        END {
            printf "%-26s %12s %12s %8s\n", "work", "program", "bare", "ratio"
            for (i = 1; i <= n; ++i) {
                w = order[i]
                if ((("Program", w) in time) && (("Bare", w) in time))
                    printf "%-26s %10.3f%s %10.3f%s %7.2fx\n", w, time["Program", w], unit,
                           time["Bare", w], unit, time["Program", w] / time["Bare", w]
                if ((("Search", w) in time) && (("OneLookup", w) in time))
                    printf "%-26s %10.3f%s %10.3f%s %7.2fx (the search, against the one lookup it ends in)\n",
                           w, time["Search", w], unit, time["OneLookup", w], unit,
                           time["Search", w] / time["OneLookup", w]
                if (("First", w) in time)
                    printf "%-26s %10.3f%s %12s (first use: the folder read once)\n", w,
                           time["First", w], unit, ""
            }
        }'

    freeze_files=30000
    [ "$quick" -eq 1 ] && freeze_files=1000
    echo "=== the longest the windows stop answering, at $freeze_files files (goal: 100 ms) ==="
    "$build/bench/window_freeze" "$freeze_files" 2>/dev/null
fi

echo "=== start-up until the window is mapped (median of $rounds interleaved rounds) ==="
if [ -z "${DISPLAY:-}" ]; then
    source "$root/scripts/virtual-display.sh"
    start_virtual_display
    trap 'kill $virtual_display 2>/dev/null || true' EXIT
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
megabytes=10 addons=1000
[ "$quick" -eq 1 ] && megabytes=1 addons=100
WINEPREFIX=$("$build/bench/make_bench_install" "$build/startup-install" "$megabytes" "$addons")
export WINEPREFIX
results=$(mktemp)
for _ in $(seq 1 "$rounds"); do
    for program in bare label list quellar brisvane; do
        case $program in
            bare) command=("$build/bench/bare_window") ;;
            label) command=("$build/bench/bare_window" --label) ;;
            list) command=("$build/bench/bare_window" --list) ;;
            quellar) command=("$build/addon_manager/qt/quellar") ;;
            brisvane) command=("$build/save_manager/qt/brisvane") ;;
        esac
        echo "$program $("$build/bench/startup_timer" "${command[@]}")" >>"$results"
    done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
declare -A seconds peak
for program in bare label list quellar brisvane; do
    seconds[$program]=$(awk -v p="$program" '$1 == p { print $2 }' "$results" | median)
    peak[$program]=$(awk -v p="$program" '$1 == p { print $3 }' "$results" | median)
done
rm -f "$results"
echo "($megabytes MB system.reg, $addons addons; 'bare' is a Qt window with a title only, 'label' the"
echo " same with one line of text, 'list' with one list of three lines and one button: the floor"
echo " of the goal, 1.3x in time and memory)"
printf "%-10s %9s %10s %14s %14s %14s\n" program time "peak kB" "/bare" "/label" "/list"
for program in bare label list quellar brisvane; do
    awk -v p="$program" -v t="${seconds[$program]}" -v m="${peak[$program]}" \
        -v tb="${seconds[bare]}" -v tt="${seconds[label]}" -v tl="${seconds[list]}" \
        -v mb="${peak[bare]}" -v mt="${peak[label]}" -v ml="${peak[list]}" \
        'BEGIN { printf "%-10s %7.1fms %10d %6.2fx/%5.2fx %6.2fx/%5.2fx %6.2fx/%5.2fx\n",
                 p, t * 1000, m, t / tb, m / mb, t / tt, m / mt, t / tl, m / ml }'
done
echo "(each ratio: time/peak memory)"

echo "=== the Windows programs under Wine: start-up until the window is mapped ==="
windows_build="$root/build/bench-windows"
cmake -S "$root" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_GUI=OFF -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$windows_build" -j "$(nproc)" --target quellar_win32 brisvane_win32 \
    bare_window_win32 >/dev/null
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$build/bench-wine" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i </dev/null >/dev/null 2>&1
game="$WINEPREFIX/drive_c/Games/OFP"
rm -rf "$game"
mkdir -p "$game/AddOns" "$game/Users/Ranger/Saved/campaigns/1985"
for number in $(seq 1 "$addons"); do : >"$game/AddOns/addon$number.pbo"; done
"$wine" reg add 'HKLM\Software\Codemasters\Operation Flashpoint' /v MAIN /d 'C:\Games\OFP' /f \
    /reg:32 >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Codemasters\Operation Flashpoint' /v 'Player Name' /d Ranger /f \
    >/dev/null 2>&1
# One server for every start, as on a desktop where Wine already runs; the one `reg add` left
# running would end a few seconds after its last client.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true; kill ${virtual_display:-} 2>/dev/null || true' EXIT
declare -A spread exe=(
    [bare]=$(find "$windows_build/bench/win32" -name '*.exe' | head -1)
    [quellar]=$(find "$windows_build/addon_manager/win32" -maxdepth 1 -iname 'quellar.exe')
    [brisvane]=$(find "$windows_build/save_manager/win32" -maxdepth 1 -iname 'brisvane.exe')
)
results=$(mktemp)
for _ in $(seq 1 "$rounds"); do
    for program in bare quellar brisvane; do
        echo "$program $("$build/bench/startup_timer" "$wine" "${exe[$program]}")" >>"$results"
    done
done
for program in bare quellar brisvane; do
    seconds[$program]=$(awk -v p="$program" '$1 == p { print $2 }' "$results" | median)
    peak[$program]=$(awk -v p="$program" '$1 == p { print $3 }' "$results" | median)
    spread[$program]=$(awk -v p="$program" '$1 == p { print $2 * 1000 }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.0f-%.0f ms", v[1], v[NR] }')
done
echo "($addons addons; 'bare' is a window of the same Win32 layer with one list and one button)"
printf "%-10s %9s %14s %10s %9s %11s %s\n" program time spread "peak kB" "time/bare" \
    "memory/bare" "stripped .exe"
for program in bare quellar brisvane; do
    stripped=$(mktemp)
    x86_64-w64-mingw32-strip -o "$stripped" "${exe[$program]}"
    size=$(stat -c %s "$stripped")
    rm -f "$stripped"
    awk -v p="$program" -v t="${seconds[$program]}" -v m="${peak[$program]}" \
        -v s="${spread[$program]}" -v tb="${seconds[bare]}" -v mb="${peak[bare]}" -v b="$size" \
        'BEGIN { printf "%-10s %7.1fms %14s %10d %8.2fx %10.2fx %8.0f KB\n",
                 p, t * 1000, s, m, t / tb, m / mb, b / 1024 }'
done
rm -f "$results"
