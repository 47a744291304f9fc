#!/usr/bin/env bash
# Sets up and runs every test: the suite (unit, window layer, end to end, hostile input,
# memcheck) built with warnings as errors and, where clang-tidy 17 or later is installed, the
# include check (cmake/include_check.cmake); the same suite on real raylib 5.5 built from source
# (scripts/raylib-suite.sh); the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer; a one-minute fuzz run of the fight; and the Debian package built,
# checked and played (installed and removed only as test-package.sh says). Extra arguments go
# to the first CMake configure. Ends with the tests skipped, each with its reason, and the count of
# those passed and skipped.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test package

# shellcheck source=scripts/tally.sh
source scripts/tally.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# step NAME COMMAND...: runs one step, its output also kept to count the tests it ran.
step() {
    echo "== $1"
    "${@:2}" 2>&1 | tee "$log"
    tally_log "$log" "$1"
}

suite() {
    cmake -S . -B build -DARENA_WERROR=ON -DARENA_CHECK_INCLUDES=AUTO "$@"
    cmake --build build -j"$(nproc)"
    tally_ctest --test-dir build --output-on-failure -j"$(nproc)" --no-tests=error </dev/null
}

step "test suite" suite "$@"
step "test suite on raylib 5.5 built from source" scripts/raylib-suite.sh
step "test suite under sanitizers" scripts/sanitize.sh
step "fuzzing the fight for 60 s" scripts/fuzz.sh 60
step "Debian package: build, check, play; installed and removed where test-package.sh may" \
    packaging/test-package.sh build-deb build/tests/window/ping_probe

tally_report
