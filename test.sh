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
# shellcheck source=scripts/compiler-cache.sh
source scripts/compiler-cache.sh
log=$(mktemp)
# What runs beside the steps: the later steps' builds (each NAME.log, then NAME.status) and the
# package test.
ahead=$(mktemp -d)
package_pid=
trap finish EXIT
# finish: the package test, when it is running, is left to end (it removes what it installed);
# the builds ahead are stopped.
finish() {
    local status=$?
    set +e
    [[ -n $package_pid ]] && wait "$package_pid"
    [[ -s $ahead/pid ]] && stop_tree "$(cat "$ahead/pid")"
    rm -rf "$log" "$ahead"
    exit "$status"
}
# stop_tree PID: ends the process PID and all it started.
stop_tree() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        stop_tree "$child"
    done
    kill "$1" 2>/dev/null
}

suite() {
    cmake -S . -B build -DARENA_WERROR=ON -DARENA_CHECK_INCLUDES=AUTO "${compiler_cache_args[@]}" "$@"
    cmake --build build -j"$(nproc)"
    build_ahead
    tally_ctest --test-dir build --output-on-failure -j"$(ctest_jobs)" --no-tests=error </dev/null
}

# build_ahead: the builds of the next steps, one after the other, in the background at the idle
# scheduling class: they get the processor time that the tests leave (in their waits, and in
# the builds' own serial parts) and the tests never wait for them. Each step then prints its
# build's output when it comes.
build_ahead() {
    (
        chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1 || renice -n 19 -p "$BASHPID" >/dev/null
        for name in raylib-suite sanitize fuzz package; do
            status=0
            ARENA_STEP=build step_script "$name" </dev/null >"$ahead/$name.log" 2>&1 || status=$?
            echo "$status" >"$ahead/$name.status"
        done
    ) </dev/null >/dev/null 2>&1 &
    echo $! >"$ahead/pid"
}

# shown LOG STATUS_FILE PID: prints LOG as it grows until STATUS_FILE is written by the
# background run PID; returns that status (1 if PID ended without writing it).
shown() {
    local size offset=0 status='' ended=''
    while true; do
        # Asked before the status file is read: a run that has ended has written it.
        running "$3" || ended=1
        [[ -s $2 ]] && status=$(cat "$2")
        size=$(stat -c %s "$1" 2>/dev/null || echo 0)
        if ((size > offset)); then
            tail -c +$((offset + 1)) "$1" | head -c $((size - offset))
            offset=$size
        fi
        [[ -n $status ]] && return "$status"
        if [[ -n $ended ]]; then
            echo "test.sh: the run in the background that writes $2 ended without a status" >&2
            return 1
        fi
        sleep 0.5
    done
}
# running PID: true while the process runs (an ended child of this shell stays a zombie).
running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# step_script NAME ARGUMENT...: the script of a step that builds ahead: scripts/NAME.sh, or for
# "package" the package test (packaging/test-package.sh, into build-deb/, with the suite's tools
# from build/).
step_script() {
    if [[ $1 == package ]]; then
        packaging/test-package.sh build-deb build "${@:2}"
    else
        "scripts/$1.sh" "${@:2}"
    fi
}

# built_then NAME ARGUMENT...: a step that builds ahead: the output of its build, then its run.
built_then() {
    shown "$ahead/$1.log" "$ahead/$1.status" "$(cat "$ahead/pid")" || return
    ARENA_STEP=run step_script "$1" "${@:2}"
}

# The package test beside the fuzz minute: the fuzzer keeps one processor; the package test,
# at a lower priority, has the other (its two builds, run ahead at the idle class, take what the
# tests before leave). Its output is shown as its step.
package_test() {
    (
        renice -n 10 -p "$BASHPID" >/dev/null
        status=0
        built_then package </dev/null >"$ahead/package-step.log" 2>&1 || status=$?
        echo "$status" >"$ahead/package-step.status"
    ) </dev/null >/dev/null 2>&1 &
    package_pid=$!
}

tally_step "$log" "test suite" suite "$@"
tally_step "$log" "test suite on raylib 5.5 built from source" built_then raylib-suite
tally_step "$log" "test suite under sanitizers" built_then sanitize
package_test
tally_step "$log" "fuzzing the fight for 60 s" built_then fuzz 60
tally_step "$log" \
    "Debian package: build, check, play; installed and removed where test-package.sh may" \
    shown "$ahead/package-step.log" "$ahead/package-step.status" "$package_pid"
package_pid=

tally_report
