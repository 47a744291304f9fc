#!/usr/bin/env bash
# Builds raylib 5.5 as a shared library from the sources this build used and installs it into
# a private prefix, as a user who installed raylib by hand has it: for the tests of finding an
# installed raylib and of installing the game against it. A build step of a RAYLIB build
# (tests/window/CMakeLists.txt); raylib_prefix_test.sh checks what it installed. Built
# without optimisation, in a seventh of the time: what its tests look at (its files, its CMake
# package, what the loader finds, programs that start and play) does not depend on it.
# Usage: raylib_prefix.sh CMAKE RAYLIB_SOURCE_DIR OUT_DIR   (the prefix is OUT_DIR/prefix;
# OUT_DIR/installed, written last, says it is complete)
set -euo pipefail
cmake=${1:?cmake} source=${2:?raylib source dir} out=${3:?output dir}
rm -rf "$out"
mkdir -p "$out"
"$cmake" -S "$source" -B "$out/build" -DCMAKE_BUILD_TYPE=Debug -DBUILD_SHARED_LIBS=ON \
    -DBUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$out/prefix" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2 && exit 1; }
"$cmake" --build "$out/build" -j"$(nproc)" >"$out/build.log" 2>&1 ||
    { tail -n 50 "$out/build.log" >&2 && exit 1; }
"$cmake" --install "$out/build" >"$out/install.log" 2>&1 || { cat "$out/install.log" >&2 && exit 1; }
ls "$out"/prefix/lib*/libraylib.so.550 >/dev/null
touch "$out/installed"
echo "raylib 5.5 (shared) installed in $out/prefix"
