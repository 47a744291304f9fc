#!/usr/bin/env bash
# One program end to end under valgrind's memcheck in a private Xvfb at 1920 by 1080: the menu,
# a click on "Play", a short fight typed on standard input, Escape. Fails on any memory error
# and on any leaked block that memcheck.supp (library code only) does not account for.
#   memcheck_test.sh PROGRAM
set -u
program=${1:?usage: memcheck_test.sh PROGRAM}
name=$(basename "$program")
case_name="under memcheck"
suppressions=$(cd "$(dirname "$0")" && pwd)/memcheck.supp
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"
if [[ ${ARENA_BACKEND:-} == RAYLIB ]]; then
    # Under Xvfb real raylib draws through Mesa's software OpenGL: memcheck reports invalid
    # reads in glibc's loader as it loads Mesa's driver, and blocks Mesa never frees, none of
    # them the game's. The same game code is checked here on the SDL2 layer.
    skip "memcheck is run on the SDL2 backend only (raylib's Mesa OpenGL is not clean under memcheck)"
fi
if [[ -n ${ARENA_EMULATOR-} ]]; then
    # valgrind runs programs of its own machine's architecture only, and not inside qemu-user.
    skip "memcheck cannot run a program that runs under an emulator ($ARENA_EMULATOR)"
fi
x11_require valgrind || fail "missing tool"
[[ -x $program ]] || fail "not an executable: $program"

log=$work/valgrind.log
fail_logs+=("$log")
e2e_start_xvfb
e2e_start_program valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --error-exitcode=99 --suppressions="$suppressions" --gen-suppressions=all \
    --num-callers=40 --show-error-list=yes --log-file="$log" "$program"
vg_pid=$pid # valgrind runs the program in its own process

# The bounds below only keep a broken run from hanging; they leave room for memcheck, which
# runs the program many times slower than it runs on its own.
e2e_wait_menu 60

x11_held_click "$display" 960 540 1 0.3
x11_wait_line "$work/stdout" '^3\. Escape$' 30 || fail "no turn menu after clicking Play"

# Fire Ball at both enemies, then a number the menu does not offer: the fight ends after the
# enemies' turns that follow, and the menu loop, back, draws a black window where the buttons
# (arena_basic) or the health bar (arena) were during the fight.
type_line "2 0 1 0"
type_line "0"
x11_wait_pixels "$display" "$work/after.ppm" 30 "${black_pixels[@]}" ||
    fail "the window did not turn black after the fight"
grep -q '^Tovin le dieu casts Fire Ball$' "$work/stdout" || fail "no Fire Ball in the fight"

x11_key "$display" Escape
x11_wait_exit "$pid" 60 || fail "still running 60 s after Escape"
pid=
status=$X11_EXIT_STATUS

# The figures, from the program's own process: libdbus forks to look for a session bus, and a
# child that cannot start dbus-launch ends with a summary of its own in the same log.
own_lines() { grep -E "^(==|--)$vg_pid(==|--) " "$log" | sed -E "s/^(==|--)$vg_pid(==|--) +//"; }
figure() {
    local value
    value=$(own_lines | grep -E "^$1: " | tail -n 1 | sed -E "s/^$1: //")
    # With nothing left at exit valgrind prints no leak summary.
    if [[ -z $value ]] && own_lines | grep -q '^All heap blocks were freed'; then
        value="0 bytes in 0 blocks"
    fi
    echo "${value:-missing}"
}
errors=$(figure "ERROR SUMMARY")
definite=$(figure "definitely lost")
indirect=$(figure "indirectly lost")
possible=$(figure "possibly lost")
reachable=$(figure "still reachable")
suppressed=$(figure "suppressed")

problems=()
[[ $status == 0 ]] || problems+=("exit status $status")
[[ $errors == "0 errors from 0 contexts "* ]] || problems+=("ERROR SUMMARY: ${errors:-missing}")
[[ $definite == "0 bytes in 0 blocks" ]] || problems+=("definitely lost: $definite")
[[ $indirect == "0 bytes in 0 blocks" ]] || problems+=("indirectly lost: $indirect")
[[ $possible == "0 bytes in 0 blocks" ]] || problems+=("possibly lost: $possible")
# On failure the log shows every error and unsuppressed leak with its stack, each followed by
# the suppression block that would match it.
if ((${#problems[@]} > 0)); then
    fail "$(printf '%s; ' "${problems[@]}")"
fi

echo "memcheck figures for $name:"
echo "  ERROR SUMMARY: $errors"
echo "  definitely lost: $definite"
echo "  indirectly lost: $indirect"
echo "  possibly lost: $possible"
echo "  still reachable: $reachable"
echo "  suppressed leaks: $suppressed"
echo "  suppressions used:"
own_lines | sed -En 's/^used_suppression: +/    /p'
echo "ok: $name under memcheck"
