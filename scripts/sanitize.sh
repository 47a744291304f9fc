#!/usr/bin/env bash
# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (clang), warnings as
# errors, in build-asan/. Any sanitizer report fails its test. The memcheck runs are left out:
# valgrind cannot run a program built with AddressSanitizer. ARENA_STEP=build only configures and
# builds, ARENA_STEP=run only runs the tests of that build (test.sh builds ahead).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/tally.sh
source scripts/tally.sh

build="build-asan"
if [[ ${ARENA_STEP:-} != run ]]; then
    cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DARENA_SANITIZE=ON -DARENA_WERROR=ON -DARENA_TESTS=ON
    cmake --build "$build" -j"$(nproc)"
fi
[[ ${ARENA_STEP:-} != build ]] || exit 0

# libdbus, which SDL loads, keeps a buffer to the end of the process on purpose; the one
# suppression file says so. Nothing of the game's own is suppressed.
leak_check=detect_leaks=1
export ASAN_OPTIONS=$leak_check:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/window/lsan.supp:print_suppressions=0
ctest_args=(--test-dir "$build" --output-on-failure -j"$(ctest_jobs)" --timeout 300 -LE valgrind)

status=0
tally_ctest "${ctest_args[@]}" --no-tests=error -E 'server_gone$' </dev/null || status=1

# When the X server goes away, Xlib's I/O error handler ends the program with exit(), while the
# window libraries still hold their memory: those runs keep every check but the leak check.
ASAN_OPTIONS=${ASAN_OPTIONS/$leak_check/detect_leaks=0} \
    tally_ctest "${ctest_args[@]}" -R 'server_gone$' </dev/null || status=1
exit "$status"
