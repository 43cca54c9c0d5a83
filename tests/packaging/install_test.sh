#!/usr/bin/env bash
# `cmake --install` into a throwaway prefix puts both programs, their desktop entries (category
# Game) and their hicolor icons where a desktop finds them.
#   install_test.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for program in quellar brisvane; do
    for file in "bin/$program" "share/applications/org.harrowgate.$program.desktop" \
                "share/icons/hicolor/48x48/apps/$program.png" "share/icons/hicolor/256x256/apps/$program.png"; do
        [ -s "$prefix/$file" ] || { echo "missing: $file"; status=1; }
    done
    entry="$prefix/share/applications/org.harrowgate.$program.desktop"
    grep -q '^Categories=.*Game;' "$entry" || { echo "$program.desktop: not in the Game category"; status=1; }
    grep -q "^Exec=/.*/bin/$program\$" "$entry" || { echo "$program.desktop: wrong Exec line"; status=1; }
    grep -q "^Icon=$program\$" "$entry" || { echo "$program.desktop: wrong Icon line"; status=1; }
    # Warnings count: a second main category, for one, lists the program twice in some menus.
    report=$(desktop-file-validate "$entry" 2>&1) || status=1
    [ -z "$report" ] || { echo "$report"; status=1; }
done
[ -x "$prefix/bin/quellar" ] && [ -x "$prefix/bin/brisvane" ] || { echo "programs not executable"; status=1; }
exit $status
