#!/usr/bin/env bash
# The test suite again on real raylib 5.5, built here from source and linked statically, in
# build-raylib/. The sources: the archive ARENA_RAYLIB_ARCHIVE (by default the trimmed raylib 5.5
# archive in ../shared/third_party/, beside the repository, when it is there), checked against
# ARENA_RAYLIB_ARCHIVE_SHA256 or the hash platform/raylib-5.5.sha256 lists for its name; else
# raylib's release archive, downloaded. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/tally.sh
source scripts/tally.sh

archive=${ARENA_RAYLIB_ARCHIVE:-../shared/third_party/raylib-5.5-src.tar.xz}
sources=()
if [[ -f $archive ]]; then
    sources=(-DARENA_RAYLIB_ARCHIVE="$(realpath "$archive")"
        -DARENA_RAYLIB_ARCHIVE_SHA256="${ARENA_RAYLIB_ARCHIVE_SHA256:-}")
elif [[ -n ${ARENA_RAYLIB_ARCHIVE:-} ]]; then
    echo "raylib-suite.sh: ARENA_RAYLIB_ARCHIVE=$archive: no such file" >&2
    exit 1
fi

cmake -S . -B build-raylib -DARENA_WERROR=ON -DARENA_WINDOW_BACKEND=RAYLIB "${sources[@]}" "$@"
cmake --build build-raylib -j"$(nproc)"
tally_ctest --test-dir build-raylib --output-on-failure -j"$(nproc)" --no-tests=error </dev/null
