#!/usr/bin/env bash
# The closing count of test.sh and .ci/run (scripts/tally.sh): tests that skipped themselves are
# counted as skipped, each listed with its reason, never as passed.
#   tally_test.sh ROW
# steps: test.sh's five steps from recorded logs (a suite with no skip, the raylib suite's
#        skips, the sanitizers' two CTest runs, and two steps that are not CTest runs)
# ci: .ci/run's sum of a log of test.sh, of the same in the chroot's log and in the arm64 run's
#     (scripts/arm64.sh, whose last line names the package): the lists of test.sh carried over,
#     the CTest runs inside not counted again
# live: tally_ctest on this machine's ctest, in a throwaway project: reasons found in CTest's
#       own log (after long output, with colons, a GoogleTest skip, none), in colour too, and
#       ctest's status kept
# rows: steps ci live
set -u
case_name=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$here/../window/x11_helpers.sh"
# shellcheck source=SCRIPTDIR/../../scripts/tally.sh
source "$here/../../scripts/tally.sh"

steps=("test suite" "raylib suite" "sanitizers" "fuzzing" "package")
step_logs=(suite raylib_suite sanitize fuzz package)
steps_report='== skipped
[raylib suite] e2e.arena_click_in_one_frame: raylib 5.5 counts a press and release within one frame as no click, and its ToggleFullscreen asks the monitor for a video mode (known differences)
[raylib suite] valgrind.arena: memcheck is run on the SDL2 backend only (raylib'"'"'s Mesa OpenGL is not clean under memcheck)
[raylib suite] valgrind.arena_basic: memcheck is run on the SDL2 backend only (raylib'"'"'s Mesa OpenGL is not clean under memcheck)
[sanitizers] FightTranscript.Records: recorded defeat.out
total: 723 passed, 0 failed, 4 skipped'

# test_sh_log: what test.sh prints on the recorded steps: each step's output, then its report.
test_sh_log() {
    local i
    for i in "${!steps[@]}"; do
        echo "== ${steps[i]}"
        cat "$here/${step_logs[i]}.log"
    done
    tally_report
}

# expect_report EXPECTED: tally_report prints EXPECTED.
expect_report() {
    tally_report >"$work/report"
    printf '%s\n' "$1" >"$work/expected"
    diff "$work/expected" "$work/report" >"$work/diff" ||
        fail "not the report expected (expected <, got >):
$(cat "$work/diff")"
}

case $case_name in
steps)
    for i in "${!steps[@]}"; do
        tally_log "$here/${step_logs[i]}.log" "${steps[i]}"
    done
    expect_report "$steps_report"
    ;;
ci)
    for i in "${!steps[@]}"; do
        tally_log "$here/${step_logs[i]}.log" "${steps[i]}"
    done
    test_sh_log >"$work/test.sh.log"
    {
        echo "chroot: Debian trixie from: deb http://deb.debian.org/debian trixie main"
        echo "Combat Vorrhal: cannot open a window: no display"
        cat "$work/test.sh.log"
        echo "chroot: Debian trixie run passed in 612 s"
    } >"$work/chroot.log"
    {
        echo "== chroot: making a minimal Debian trixie with arm64 as a second architecture"
        cat "$work/test.sh.log"
        echo "chroot: Debian trixie (arm64) run passed in 301 s"
        echo "package: /src/build-arm64-package/combat-vorrhal_0.1.0-1_arm64.deb"
    } >"$work/arm64.log"
    tally_passed=0
    tally_skipped=()
    tally_log "$work/test.sh.log" "this machine"
    tally_log "$work/chroot.log" "Debian 13 chroot"
    tally_log "$work/arm64.log" "arm64 chroot"
    # One list, each entry saying which run it is from, and the sum of the three runs.
    expect_report "== skipped
$(sed -n 's/^\[/[this machine \/ /p' <<<"$steps_report")
$(sed -n 's/^\[/[Debian 13 chroot \/ /p' <<<"$steps_report")
$(sed -n 's/^\[/[arm64 chroot \/ /p' <<<"$steps_report")
total: 2169 passed, 0 failed, 12 skipped"
    ;;
live)
    x11_require cmake ctest || fail "missing tool"
    mkdir "$work/project"
    printf '%s\n' "seq 1 3000" "echo 'skipped: a first word'" \
        "echo 'skipped: the reason: with a colon (and brackets)'" "echo on stderr >&2" "exit 77" \
        >"$work/project/long.sh"
    printf '%s\n' "[ RUN      ] A.b" "/x/a_test.cpp:77: Skipped" "recorded defeat.out" "" \
        "[  SKIPPED ] A.b (0 ms)" >"$work/project/gtest.out"
    # Tests run in the order of the list CTest gives; a failing one only when asked for.
    cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(tally_live NONE)
enable_testing()
add_test(NAME pass.says_skipped COMMAND sh -c "echo 'skipped: not this one, it passes'")
add_test(NAME skip.long COMMAND sh ${CMAKE_SOURCE_DIR}/long.sh)
add_test(NAME skip.silent COMMAND sh -c "exit 77")
add_test(NAME skip.gtest COMMAND cat ${CMAKE_SOURCE_DIR}/gtest.out)
add_test(NAME off.disabled COMMAND sh -c "exit 0")
add_test(NAME fails.once COMMAND sh -c "exit 1")
set_tests_properties(skip.long skip.silent PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(skip.gtest PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
set_tests_properties(off.disabled PROPERTIES DISABLED ON)
EOF
    cmake -S "$work/project" -B "$work/build" >"$work/cmake.log" 2>&1 ||
        fail "the throwaway project does not configure: $(cat "$work/cmake.log")"
    # In colour, as CTest prints where CLICOLOR_FORCE is set (some CI systems set it).
    CLICOLOR_FORCE=1 tally_ctest --test-dir "$work/build" -j4 -E '^fails' >"$work/step.log" 2>&1 \
        </dev/null ||
        fail "tally_ctest failed a passing run: $(cat "$work/step.log")"
    fail_logs+=("$work/step.log")
    tally_log "$work/step.log" "live"
    expect_report '== skipped
[live] skip.long: the reason: with a colon (and brackets)
[live] skip.silent: (it printed no "skipped:" line)
[live] skip.gtest: recorded defeat.out
[live] off.disabled: disabled (its DISABLED property)
total: 1 passed, 0 failed, 4 skipped'
    ! tally_ctest --test-dir "$work/build" -R '^(fails|skip\.silent)' >"$work/failed.log" 2>&1 \
        </dev/null || fail "tally_ctest passed a failing run: $(cat "$work/failed.log")"
    ;;
*) fail "unknown row" ;;
esac
echo "ok: tally $case_name"
