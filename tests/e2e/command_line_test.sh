#!/usr/bin/env bash
# The command line is read whole before a display is needed: the same message and exit code with
# and without one, and no abort where no window can open.
#   command_line_test.sh PROGRAM MAKE_DEMO
set -uo pipefail
program=$1 make_demo=$2
name=$(basename "$program")
status=0

# expect CODE PATTERN ENV... -- ARGS...
expect() {
    local code=$1 pattern=$2
    shift 2
    local env=()
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    local output
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${env[@]}" "$program" "$@" 2>&1)
    local got=$?
    if [ "$got" -ne "$code" ] || ! grep -qE -- "$pattern" <<<"$output"; then
        echo "FAIL: $name $* (${env[*]}): exit $got, wanted $code matching '$pattern'; said:"
        echo "$output"
        status=1
    fi
}

for display in "" "QT_QPA_PLATFORM=offscreen"; do
    set -- ${display:+"$display"}
    expect 2 "^$name: Unknown option 'bogus'\.$" "$@" -- --bogus
    expect 2 "Missing value after '--prefix'" "$@" -- --prefix
    expect 2 "prefix given with --prefix is empty" "$@" -- --prefix=
    expect 2 "^$name: Unexpected argument: stray$" "$@" -- stray
    expect 2 "Unknown option 'bogus'" "$@" -- -style fusion --bogus
    expect 0 "^Usage: $name \[options\]" "$@" -- --help
done
expect 1 "^$name: cannot open its window: no display answers at DISPLAY, which is not set$" --
# What a mission needs is told without a display, by the addon manager only.
if [ "$name" = quellar ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    prefix=$("$make_demo" "$work/demo")
    expect 2 "^quellar: .*/nowhere/raid\.pbo" -- --prefix "$prefix" --needs "$work/nowhere/raid.pbo"
else
    expect 2 "Unknown option 'needs'" -- --needs raid.pbo
fi
expect 1 "^$name: cannot open its window: no display answers at :4711$" DISPLAY=:4711 --
exit $status
