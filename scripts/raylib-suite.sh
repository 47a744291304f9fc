#!/usr/bin/env bash
# The test suite again on real raylib 5.5, built here from source and linked statically, in
# build-raylib/. The sources: the archive ARENA_RAYLIB_ARCHIVE with its ARENA_RAYLIB_ARCHIVE_SHA256
# (by default the trimmed raylib 5.5 archive in ../shared/third_party/, beside the repository,
# when it is there), else raylib's release archive, downloaded. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

archive=${ARENA_RAYLIB_ARCHIVE:-../shared/third_party/raylib-5.5-src.tar.xz}
sources=()
if [[ -f $archive ]]; then
    # The trimmed archive's own hash (its README gives it); another archive brings its own.
    hash=${ARENA_RAYLIB_ARCHIVE_SHA256:-e4b836d82ce31b0d22f6d64a906ddc54af16c53d007322199bb5ef2a22b9bd46}
    sources=(-DARENA_RAYLIB_ARCHIVE="$(realpath "$archive")" -DARENA_RAYLIB_ARCHIVE_SHA256="$hash")
elif [[ -n ${ARENA_RAYLIB_ARCHIVE:-} ]]; then
    echo "raylib-suite.sh: ARENA_RAYLIB_ARCHIVE=$archive: no such file" >&2
    exit 1
fi

cmake -S . -B build-raylib -DARENA_WERROR=ON -DARENA_WINDOW_BACKEND=RAYLIB "${sources[@]}" "$@"
cmake --build build-raylib -j"$(nproc)"
ctest --test-dir build-raylib --output-on-failure -j"$(nproc)" --no-tests=error </dev/null
