#!/usr/bin/env bash
# Builds the Debian package in Release, with Debian's hardening flags, and prints its path.
#   scripts/package.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/package}")
"$root/scripts/install-deps.sh" >&2
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >&2  # Debian keeps games there
cmake --build "$build" -j "$(nproc)" >&2
rm -f "$build"/harrowgate_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/harrowgate_*.deb
