#!/usr/bin/env bash
# The game built, tested and packaged for another architecture than this machine's (arm64), on
# a Debian machine that has it as a second architecture of dpkg's and what
# `scripts/install-deps.sh --arch ARCH test package` installs: scripts/arm64.sh runs it in a
# chroot of its own. The toolchain file cmake/GNU-TYPE.cmake cross-compiles with warnings as
# errors and runs every program of the tests through qemu-user; each step's tests are counted as
# test.sh counts them:
# - the test suite on the SDL2 layer, in build-ARCH/ (memcheck skips itself: valgrind cannot run
#   a program under the emulator; the sanitizer and fuzz runs of test.sh are not made);
# - the test suite on real raylib 5.5 built from source (scripts/raylib-suite.sh), in
#   build-ARCH-raylib/;
# - the Debian package for ARCH, built twice, checked and played through the emulator
#   (packaging/test-package.sh with DEB_HOST_ARCH=ARCH), in build-ARCH-deb/.
# Ends as test.sh does, with the tests skipped and the count of those passed and skipped.
#   cross-test.sh [ARCH]   (default: arm64). Needs root or sudo for the package's install.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-arm64}
type=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null) ||
    { echo "cross-test.sh: '$arch' is no Debian architecture" >&2 && exit 2; }
toolchain=$PWD/cmake/$type.cmake
[[ -f $toolchain ]] || { echo "cross-test.sh: no toolchain file $toolchain" >&2 && exit 2; }
scripts/install-deps.sh --arch "$arch" test package

# shellcheck source=scripts/tally.sh
source scripts/tally.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT

suite() {
    cmake -S . -B "build-$arch" -DARENA_WERROR=ON -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    cmake --build "build-$arch" -j"$(nproc)"
    tally_ctest --test-dir "build-$arch" --output-on-failure -j"$(ctest_jobs)" --no-tests=error \
        </dev/null
}

tally_step "$log" "$arch test suite, through the emulator" suite
tally_step "$log" \
    "$arch test suite on raylib 5.5 built from source, through the emulator" \
    env ARENA_RAYLIB_BUILD="build-$arch-raylib" scripts/raylib-suite.sh \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
tally_step "$log" "$arch Debian package: build, check, play through the emulator" \
    env DEB_HOST_ARCH="$arch" packaging/test-package.sh "build-$arch-deb" "build-$arch"
tally_report
