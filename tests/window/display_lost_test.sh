#!/usr/bin/env bash
# A program whose X server goes away must neither hang nor die silently: it prints one line on
# standard error and exits with status 1, at once, on its menu as during a fight (whose reads of
# the console poll the window while they wait: the fight cannot go on without its window).
# Usage: display_lost_test.sh CASE PROGRAM    CASE one of the rows:
# rows: fight
# rows (arena): menu
# Exits 0 when every check passed, 1 otherwise, 77 (skipped) without the X tools.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"
case_name=${1:?case} program=${2:?program}
name=$(basename "$program")
x11_require Xvfb xdotool "$X11_SHOT" timeout || skip "missing tool"

display=$(x11_start_xvfb "$work") || fail "no X server"
x11_start_program "$work" "$display" "$program" || fail "cannot start the program"
x11_wait_pixels "$display" "$work/menu.ppm" 10 "${menu_pixels[@]}" || fail "the menu never showed"

case $case_name in
menu)
    x11_stop_xvfb "$work"
    x11_wait_exit "$pid" 5 || fail "the program still runs 5 s after its X server went away"
    ;;
fight)
    x11_held_click "$display" 960 540 # Play
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no fight on the console after Play"
    x11_stop_xvfb "$work"
    x11_wait_exit "$pid" 5 || fail "the fight still runs 5 s after its X server went away"
    [[ $(grep -c '^3\. Escape$' "$work/stdout") == 1 ]] || fail "the fight went on after its X server"
    ;;
*) fail "unknown case" ;;
esac
pid=
[[ $X11_EXIT_STATUS == 1 ]] || fail "exit status $X11_EXIT_STATUS, expected 1"
[[ $(wc -l <"$work/stderr") == 1 ]] || fail "expected exactly one line on stderr"
grep -Eqx "Combat Vorrhal: lost the connection to the display \(DISPLAY=$display\)" "$work/stderr" ||
    fail "unexpected line on stderr"
echo "$case_name: all checks passed"
