#!/usr/bin/env bash
# Draws the Windows programs' icons, packaging/windows/{quellar,brisvane}.ico with 16, 32 and
# 48 pixel images, from the emblems the Qt programs draw: builds the icon renderer natively and
# joins its pictures with ImageMagick. Run it after a change to shared/qt/emblems.cpp.
#   scripts/windows-icons.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/icons}")

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target render_icons -j "$(nproc)" >/dev/null

pictures=$(mktemp -d)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$pictures}  # Qt wants one, private to the user
trap 'rm -rf "$pictures"' EXIT
"$build/packaging/render_icons" "$pictures"
for program in quellar brisvane; do
    convert "$pictures"/{16x16,32x32,48x48}/apps/"$program".png \
        "$root/packaging/windows/$program.ico"
    echo "packaging/windows/$program.ico"
done
