#!/usr/bin/env bash
# Sets up, builds and starts the game: a release build with Debian's hardened build flags, as
# the package has. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
flag_lines=$(scripts/debian-build-flags.sh)
mapfile -t flags <<<"$flag_lines"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF "${flags[@]}" "$@"
cmake --build build-release -j"$(nproc)"
exec ./build-release/arena
