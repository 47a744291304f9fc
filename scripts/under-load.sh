#!/usr/bin/env bash
# The suites of test.sh under load, run by hand: beside each run, as many busy loops as there are
# processors, at the tests' own priority. Each suite runs RUNS times (5 unless told); each run
# prints one line, with the tests that failed, and the log of a failed run is kept. The status
# is 0 only when every run of every suite passed.
#   under-load.sh [--chroot] [--runs N] [SUITE...]
# suites: sdl2 raylib sanitize (the default: all three), each built first without the load, as
# test.sh builds them. --chroot: the same in a fresh Debian 13 chroot (scripts/test-chroot.sh),
# its logs left in it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/tally.sh
source scripts/tally.sh

if [[ ${1-} == --chroot ]]; then
    shift
    exec scripts/test-chroot.sh trixie scripts/under-load.sh "$@"
fi
runs=5
if [[ ${1-} == --runs ]]; then
    runs=$2
    shift 2
fi
suites=("$@")
((${#suites[@]})) || suites=(sdl2 raylib sanitize)
for suite in "${suites[@]}"; do
    case $suite in
    sdl2 | raylib | sanitize) ;;
    *)
        echo "under-load.sh: unknown suite $suite (sdl2, raylib, sanitize)" >&2
        exit 2
        ;;
    esac
done

logs="build-load"
mkdir -p "$logs"
loops=()
stop_load() {
    ((${#loops[@]})) && kill "${loops[@]}" 2>/dev/null
    wait "${loops[@]}" 2>/dev/null || true
    loops=()
}
trap stop_load EXIT

# build SUITE: what the suite's runs need, built without the load.
build() {
    case $1 in
    sdl2)
        [[ -f build/CMakeCache.txt ]] || cmake -S . -B build -DARENA_WERROR=ON
        cmake --build build -j"$(nproc)"
        ;;
    raylib) ARENA_STEP=build scripts/raylib-suite.sh ;;
    sanitize) ARENA_STEP=build scripts/sanitize.sh ;;
    esac
}

# run SUITE: one run of the suite's tests.
run() {
    case $1 in
    sdl2) tally_ctest --test-dir build --output-on-failure -j"$(ctest_jobs)" </dev/null ;;
    raylib) ARENA_STEP=run scripts/raylib-suite.sh ;;
    sanitize) ARENA_STEP=run scripts/sanitize.sh ;;
    esac
}

failed_runs=0
for suite in "${suites[@]}"; do
    build "$suite" >"$logs/$suite-build.log" 2>&1 || {
        echo "$suite: the build failed, see $logs/$suite-build.log"
        exit 1
    }
    for ((i = 1; i <= runs; i++)); do
        for ((j = 0; j < $(nproc); j++)); do
            bash -c 'while :; do :; done' &
            loops+=($!)
        done
        log=$logs/$suite-$i.log
        start=$SECONDS
        status=0
        run "$suite" >"$log" 2>&1 || status=$?
        stop_load
        if ((status == 0)); then
            echo "$suite run $i of $runs: passed in $((SECONDS - start)) s"
            rm -f "$log"
        else
            failed_runs=$((failed_runs + 1))
            # CTest's lists of failed tests, one a test run.
            failed=$(awk '/^The following tests FAILED:$/ { list = 1; next }
                list && /^\t/ { sub(/^\t *[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print; next }
                { list = 0 }' "$log" | sort -u | tr '\n' ' ')
            echo "$suite run $i of $runs: FAILED (status $status) in $((SECONDS - start)) s:" \
                "${failed:-no test named} (log: $log); their output:"
            # CTest's output of each failed test: the lines after its result, up to the next.
            awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { shown = !/ +Passed/ && !/Skipped/ }
                /^ +Start +[0-9]+: / { shown = 0 }
                shown' "$log"
        fi
    done
done
((failed_runs == 0))
