#!/usr/bin/env bash
# Builds the release in one folder: the Debian package (Release, Debian's hardening flags), the
# Windows installer and the portable Windows zip (cross-built with MinGW-w64), and their
# SHA-256 sums in SHA256SUMS. Prints the three files' paths.
#   scripts/package.sh [output folder, default build/release]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/release}")
"$root/scripts/install-deps.sh" >&2

linux="$root/build/package"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >&2  # Debian keeps games there
cmake --build "$linux" -j "$(nproc)" >&2
rm -f "$linux"/harrowgate_*.deb
(cd "$linux" && cpack -G DEB >&2)

windows="$root/build/package-windows"
cmake -S "$root" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DHARROWGATE_BUILD_GUI=OFF -DHARROWGATE_BUILD_TESTS=OFF >&2
cmake --build "$windows" -j "$(nproc)" --target windows_release >&2

rm -rf "$out"
mkdir -p "$out"
cp "$linux"/harrowgate_*.deb "$windows"/harrowgate-*-setup.exe "$windows"/harrowgate-*-windows.zip \
    "$out/"
(cd "$out" && sha256sum -- * >SHA256SUMS)
ls "$out"/harrowgate*
