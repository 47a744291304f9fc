#!/usr/bin/env bash
# The shared raylib 5.5 that the build installed into a private prefix (raylib_prefix.sh), as
# the backend switch and the install tests take it: a shared library only, its soname and
# the link to it that a linker finds, raylib 5.5's header, and its CMake package of version 5.5.0.
# Usage: raylib_prefix_test.sh PREFIX
set -u
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$(dirname "$0")/x11_helpers.sh"
prefix=${1:?prefix}
x11_require readelf || skip "missing tool"

[[ -f $prefix/../installed ]] || fail "$prefix: not installed by raylib_prefix.sh (no $prefix/../installed)"
shopt -s nullglob
libraries=("$prefix"/lib*/libraylib.so.550)
((${#libraries[@]} == 1)) || fail "$prefix: libraylib.so.550 found ${#libraries[@]} times"
library=${libraries[0]}
libdir=$(dirname "$library")
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == libraylib.so.550 ]] || fail "$library: soname '$soname', expected libraylib.so.550"
[[ $(readlink -f "$libdir/libraylib.so") == "$(readlink -f "$library")" ]] ||
    fail "$libdir/libraylib.so does not lead to $library"
static=("$prefix"/lib*/libraylib.a)
((${#static[@]} == 0)) || fail "a static raylib in the prefix: ${static[*]}"
grep -Eq '^#define RAYLIB_VERSION +"5\.5"' "$prefix/include/raylib.h" ||
    fail "$prefix/include/raylib.h is not raylib 5.5's"
[[ -f $libdir/cmake/raylib/raylib-config.cmake ]] || fail "no CMake package in $libdir/cmake/raylib"
grep -Eq 'PACKAGE_VERSION "?5\.5\.0"?' "$libdir/cmake/raylib/raylib-config-version.cmake" ||
    fail "the CMake package in $libdir/cmake/raylib is not of version 5.5.0"
echo "raylib 5.5 (shared) installed in $prefix"
