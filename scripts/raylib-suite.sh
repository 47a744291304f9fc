#!/usr/bin/env bash
# The test suite again on real raylib 5.5, built here from source and linked statically, in
# build-raylib/ (or the folder ARENA_RAYLIB_BUILD names: scripts/cross-test.sh's cross build). The sources: the archive ARENA_RAYLIB_ARCHIVE (by default the trimmed raylib 5.5
# archive in ../shared/third_party/, beside the repository, when it is there), checked against
# ARENA_RAYLIB_ARCHIVE_SHA256 or the hash platform/raylib-5.5.sha256 lists for its name; else
# raylib's release archive, downloaded. Extra arguments go to CMake. ARENA_STEP=build only
# configures and builds, ARENA_STEP=run only runs the tests of that build (test.sh builds ahead).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/tally.sh
source scripts/tally.sh
# shellcheck source=scripts/compiler-cache.sh
source scripts/compiler-cache.sh

archive=${ARENA_RAYLIB_ARCHIVE:-../shared/third_party/raylib-5.5-src.tar.xz}
sources=()
if [[ -f $archive ]]; then
    sources=(-DARENA_RAYLIB_ARCHIVE="$(realpath "$archive")"
        -DARENA_RAYLIB_ARCHIVE_SHA256="${ARENA_RAYLIB_ARCHIVE_SHA256:-}")
elif [[ -n ${ARENA_RAYLIB_ARCHIVE:-} ]]; then
    echo "raylib-suite.sh: ARENA_RAYLIB_ARCHIVE=$archive: no such file" >&2
    exit 1
fi

# raylib and its GLFW are the build's only C: optimised as the build type says, with line tables
# for their debug information (backtraces name file and line), which takes a fifth less time.
c_flags=-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
build=${ARENA_RAYLIB_BUILD:-build-raylib}
if [[ ${ARENA_STEP:-} != run ]]; then
    cmake -S . -B "$build" -DARENA_WERROR=ON -DARENA_WINDOW_BACKEND=RAYLIB "${sources[@]}" \
        "$c_flags" "${compiler_cache_args[@]}" "$@"
    cmake --build "$build" -j"$(nproc)"
fi
if [[ ${ARENA_STEP:-} != build ]]; then
    tally_ctest --test-dir "$build" --output-on-failure -j"$(ctest_jobs)" --no-tests=error \
        </dev/null
fi
