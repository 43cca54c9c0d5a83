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

repetitions=5 filter='.'
[ "$quick" -eq 1 ] && repetitions=3 filter='/1/|/1000/|/20/'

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

# Start-up: every program started once per round, the rounds interleaved, so that a change of
# the machine's load falls on all of them alike. The median and the mean of the fastest quarter
# of each; the fastest starts are the ones least disturbed by other work.
startup_rounds=${STARTUP_ROUNDS:-40}
[ "$quick" -eq 1 ] && startup_rounds=8
echo "=== start-up until the window is mapped ($startup_rounds interleaved rounds) ==="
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
# Each start sees a home of its own machine (the later editions keep their places there) and one
# font cache, so that no start pays for a cache the others find made.
export XDG_CACHE_HOME="$build/startup-cache"
unset XDG_CONFIG_HOME XDG_DATA_HOME POSEIDON_USER_DIR
retail_prefix=$("$build/bench/make_bench_install" "$build/startup-install" "$megabytes" "$addons")
mkdir -p "$build/startup-install/home"
declare -A edition_prefix
for edition in cwa steam remastered; do
    edition_prefix[$edition]=$("$build/bench/make_bench_install" "$build/startup-$edition" \
        "$megabytes" "$addons" --edition "$edition")
    mkdir -p "$build/startup-$edition/home"
done
# Runs startup_timer on one start: `start <name>` prints "<seconds> <peak kB>".
start() {
    local machine=$build/startup-install prefix=$retail_prefix command
    case $1 in
        *@*) machine=$build/startup-${1#*@} prefix=${edition_prefix[${1#*@}]} ;;
    esac
    case ${1%@*} in
        bare) command=("$build/bench/bare_window") ;;
        label) command=("$build/bench/bare_window" --label) ;;
        list) command=("$build/bench/bare_window" --list) ;;
        quellar) command=("$build/addon_manager/qt/quellar") ;;
        brisvane) command=("$build/save_manager/qt/brisvane") ;;
    esac
    if [ -d "$prefix" ]; then
        HOME="$machine/home" WINEPREFIX="$prefix" "$build/bench/startup_timer" "${command[@]}"
    else
        # The Remastered edition's machine has no Wine prefix at all.
        (unset WINEPREFIX && HOME="$machine/home" "$build/bench/startup_timer" "${command[@]}")
    fi
}
# `summary <file> <name>`: the median time, the mean of the fastest quarter and the median peak.
# A start that mapped no window (its line has no figures) is left out.
summary() {
    paste <(awk -v p="$2" '$1 == p && NF == 3 { print $2 }' "$1" | sort -n) \
        <(awk -v p="$2" '$1 == p && NF == 3 { print $3 }' "$1" | sort -n) | awk '
        { t[NR] = $1; m[NR] = $2 }
        END {
            quarter = int((NR + 3) / 4); for (i = 1; i <= quarter; ++i) fast += t[i]
            print t[int((NR + 1) / 2)], fast / quarter, m[int((NR + 1) / 2)]
        }'
}
linux_starts=(bare label list quellar brisvane quellar@cwa brisvane@cwa quellar@steam
    brisvane@steam brisvane@remastered)
results=$(mktemp)
for _ in $(seq 1 "$startup_rounds"); do
    for name in "${linux_starts[@]}"; do echo "$name $(start "$name")" >>"$results"; done
done
declare -A median fast peak
for name in "${linux_starts[@]}"; do
    read -r "median[$name]" "fast[$name]" "peak[$name]" < <(summary "$results" "$name")
done
rm -f "$results"
echo "($megabytes MB system.reg, $addons addons; 'bare' is a Qt window with a title only, 'label' the"
echo " same with one line of text, 'list' with one list of three lines and one button: the floor"
echo " of the goal, 1.25x in time and 1.1x in memory; 'fastest' is the mean of the fastest quarter)"
printf "%-10s %9s %9s %9s %11s %11s %11s\n" program median fastest "peak kB" "median/list" \
    "fastest/list" "memory/list"
for name in bare label list quellar brisvane; do
    awk -v p="$name" -v t="${median[$name]}" -v f="${fast[$name]}" -v m="${peak[$name]}" \
        -v tl="${median[list]}" -v fl="${fast[list]}" -v ml="${peak[list]}" \
        'BEGIN { printf "%-10s %7.1fms %7.1fms %9d %10.2fx %11.2fx %10.2fx\n",
                 p, t * 1000, f * 1000, m, t / tl, f / fl, m / ml }'
done
echo "--- a machine with only a later edition, against the same program's start on the retail game"
echo "    (the same registry and addons; each row pays for every place looked at before the one"
echo "    that holds the game)"
printf "%-42s %9s %9s %11s %11s\n" start median fastest "median/retail" "fastest/retail"
for name in quellar@cwa brisvane@cwa quellar@steam brisvane@steam brisvane@remastered; do
    program=${name%@*}
    case ${name#*@} in
        cwa) place="Cold War Assault's key" ;;
        steam) place="a Steam library" ;;
        remastered) place="a Remastered profile, no prefix" ;;
    esac
    awk -v p="$program, $place" -v t="${median[$name]}" -v f="${fast[$name]}" \
        -v tr="${median[$program]}" -v fr="${fast[$program]}" \
        'BEGIN { printf "%-42s %7.1fms %7.1fms %12.2fx %13.2fx\n", p, t * 1000, f * 1000,
                 t / tr, f / fr }'
done

echo "=== the Windows programs under Wine: start-up until the window is mapped ==="
# Each start and everything it talks to on one processor: a display of this run's own, Wine's
# server, the window kept open and the program. Under Wine nearly every call on a window is a
# round trip to the server; between processors each may wait for the other one to wake, up to a
# millisecond on an idle virtual machine, which made the figures follow the machine's load more
# than the program. On one processor a round trip is a switch of process. The same for the floor
# and the programs; the processor is the one idlest over the half second before, the one other
# work disturbs least. WINE_ONE_CPU=0 lets them run anywhere, as before, on the same display.
one_cpu=()
if [ "${WINE_ONE_CPU:-1}" != 0 ]; then
    before=$(grep '^cpu[0-9]' /proc/stat)
    sleep 0.5
    # Each line: the processor, then its time in user, nice, system, idle and iowait, ...
    cpu=$(paste -d ' ' <(echo "$before") <(grep '^cpu[0-9]' /proc/stat) | awk '
        { n = NF / 2; idle = $(n + 5) + $(n + 6) - $5 - $6
          if (best == "" || idle > most) { most = idle; best = substr($1, 4) } }
        END { print best }')
    one_cpu=(taskset -c "$cpu")
fi
linux_display=${virtual_display:-}
source "$root/scripts/virtual-display.sh"
start_virtual_display
wine_display=$virtual_display
keeper=
stop_wine() {
    [ -z "${wineserver:-}" ] || "$wineserver" -k 2>/dev/null || true
    kill $keeper $wine_display $linux_display 2>/dev/null || true
}
trap stop_wine EXIT
[ ${#one_cpu[@]} -eq 0 ] || taskset -a -p -c "$cpu" "$wine_display" >/dev/null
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
"${one_cpu[@]}" "$wineserver" -p
# And one Wine window open throughout, as the game's is while the save manager runs: otherwise
# each start waits for Wine's desktop process to start again, some 50 to 100 ms that are Wine's
# and vary from start to start.
"${one_cpu[@]}" "$wine" "$(find "$windows_build/bench/win32" -name '*.exe' | head -1)" \
    >/dev/null 2>&1 &
keeper=$!
sleep 3
declare -A spread exe=(
    [bare]=$(find "$windows_build/bench/win32" -name '*.exe' | head -1)
    [quellar]=$(find "$windows_build/addon_manager/win32" -maxdepth 1 -iname 'quellar.exe')
    [brisvane]=$(find "$windows_build/save_manager/win32" -maxdepth 1 -iname 'brisvane.exe')
)
results=$(mktemp)
for _ in $(seq 1 "$startup_rounds"); do
    for program in bare quellar brisvane; do
        echo "$program $("${one_cpu[@]}" "$build/bench/startup_timer" "$wine" "${exe[$program]}")" \
            >>"$results"
    done
done
for program in bare quellar brisvane; do
    read -r "median[$program]" "fast[$program]" "peak[$program]" < <(summary "$results" "$program")
    spread[$program]=$(awk -v p="$program" '$1 == p && NF == 3 { print $2 * 1000 }' "$results" |
        sort -n |
        awk '{ v[NR] = $1 } END { printf "%.0f-%.0f ms", v[1], v[NR] }')
done
echo "($addons addons; 'bare' is a window of the same Win32 layer with one list and one button: the"
echo " floor of the goal, 1.15x in time and 1.1x in memory; 'fastest' as above;"
if [ ${#one_cpu[@]} -gt 0 ]; then
    echo " every start with the display, Wine's server and its window on processor $cpu alone)"
else
    echo " the starts, the display and Wine's server on any processor)"
fi
printf "%-10s %9s %9s %14s %9s %11s %12s %11s %s\n" program median fastest spread "peak kB" \
    "median/bare" "fastest/bare" "memory/bare" "stripped .exe"
for program in bare quellar brisvane; do
    stripped=$(mktemp)
    x86_64-w64-mingw32-strip -o "$stripped" "${exe[$program]}"
    size=$(stat -c %s "$stripped")
    rm -f "$stripped"
    awk -v p="$program" -v t="${median[$program]}" -v f="${fast[$program]}" \
        -v m="${peak[$program]}" -v s="${spread[$program]}" -v tb="${median[bare]}" \
        -v fb="${fast[bare]}" -v mb="${peak[bare]}" -v b="$size" \
        'BEGIN { printf "%-10s %7.1fms %7.1fms %14s %9d %10.2fx %11.2fx %10.2fx %8.0f KB\n",
                 p, t * 1000, f * 1000, s, m, t / tb, f / fb, m / mb, b / 1024 }'
done
rm -f "$results"
