# The Debian packages the project needs, in one place. Sourced by the other scripts.
HARROWGATE_PACKAGES=(
    cmake g++ make pkg-config clang-format git
    libgtest-dev googletest libbenchmark-dev
    qt6-base-dev libx11-dev libxi-dev libyaml-dev fonts-dejavu-core
    xvfb xauth xdotool desktop-file-utils imagemagick
    dpkg-dev lintian appstream
    clang libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix wine64 nsis zip unzip
)
