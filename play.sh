#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF "$@"
cmake --build build-release -j"$(nproc)"
exec ./build-release/arena
