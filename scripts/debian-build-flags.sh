#!/usr/bin/env bash
# Prints, one a line, the CMake arguments that build with the flags Debian builds its packages
# with: dpkg-buildflags with every hardening feature (PIE, stack protector, fortify, read-only
# relocations and immediate binding, and on Debian 13 control-flow protection too), for the
# architecture DEB_HOST_ARCH names when it is set (a cross build's: arm64's branch protection, not
# amd64's -fcf-protection), else this machine's. Its prefix map, taken from the top of the tree,
# keeps the tree's place out of the binaries.
#   debian-build-flags.sh [BUILD_DIR]
# With BUILD_DIR, that folder is mapped to "build" as well: the debug information names the
# folder the compiler ran in, and the build ID (a hash of the whole linked program, taken before
# stripping) would change with the build folder's name or place.
set -euo pipefail
build=
if (($# > 0)); then
    build=$(realpath -m -- "$1")
fi
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [[ -n ${DEB_HOST_ARCH-} ]]; then
    dpkg-architecture -a"$DEB_HOST_ARCH" -qDEB_HOST_ARCH >/dev/null 2>&1 ||
        { echo "debian-build-flags.sh: DEB_HOST_ARCH=$DEB_HOST_ARCH is no Debian architecture" >&2 && exit 2; }
    export DEB_HOST_ARCH
fi
flags() { dpkg-buildflags --get "$1"; }
# GCC applies the last prefix map that matches, so the build folder's wins inside the tree.
build_map=${build:+ -ffile-prefix-map=$build=build}
echo "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS)$build_map"
echo "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)$build_map"
echo "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
