#!/usr/bin/env bash
# The real program after another client (x_fault_client) made its window library name a window
# that does not exist, on the program's own X connection, at the menu. A window of another
# client that is gone is a desktop's everyday race: the program answers the client's ping after
# it, still draws its menu, plays a fight and ends on Escape with status 0 and a silent standard
# error. An id of the program's own range that it never made is a fault of its own: one line on
# standard error, status 1.
#   frame_race   a window manager's frame, destroyed before the program reads the ConfigureNotify
#                it got inside it. GLFW translates through that frame, under an error handler of
#                its own; SDL asks for the parent when it reads the event and meets none. The
#                window must come through it either way.
#   drag_gone    an XdndEnter from a drag source that is gone: both libraries read its list of
#                types from the source's window, with the process's error handler in place
#   drag_unmade  the same naming an id of the program's own range
# Usage: x_fault_test.sh ROW PROGRAM X_FAULT_CLIENT, ROW one of:
# rows: frame_race drag_gone drag_unmade
set -u
case_name=${1:?row}
program=${2:?program}
client=${3:?x_fault_client}
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$(dirname "$0")/x11_helpers.sh"
x11_require Xvfb xdotool "$X11_SHOT" timeout || skip "missing tool"

case $case_name in
frame_race | drag_gone) plays_on=1 ;;
drag_unmade) plays_on=0 ;;
*) fail "unknown row" ;;
esac

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_menu 10
window=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "no window"
fail_logs+=("$work/client.out")
DISPLAY=$display timeout 20 "$client" "$case_name" "$window" >"$work/client.out" 2>&1
client_status=$?

if ((plays_on)); then
    [[ $client_status == 0 ]] || fail "no answer to the ping after the fault (status $client_status)"
    x11_wait_pixels "$display" "$work/menu.ppm" 5 "${menu_pixels[@]}" ||
        fail "the menu is not drawn after the fault"
    x11_held_click "$display" 960 540 # Play
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no fight after a click on Play"
    type_line "4"
    x11_wait_pixels "$display" "$work/after.ppm" 5 "${black_pixels[@]}" ||
        fail "the window is not black after the fight"
    x11_key "$display" Escape
    e2e_expect_clean_exit 5
else
    [[ $client_status == 4 ]] || fail "the window did not go away (client status $client_status)"
    x11_wait_exit "$pid" 5 || fail "still running 5 s after its window went away"
    pid=
    [[ $X11_EXIT_STATUS == 1 ]] || fail "exit status $X11_EXIT_STATUS, expected 1"
    [[ ! -s $work/stdout ]] || fail "wrote to standard output"
    [[ $(wc -l <"$work/stderr") == 1 ]] || fail "expected exactly one line on standard error"
    named=$(sed -n '1s/^named \(0x[0-9a-f]*\)$/\1/p' "$work/client.out")
    grep -Eqx "Combat Vorrhal: X error: BadWindow \(invalid Window parameter\) \(request 20\.0, resource $named\)" \
        "$work/stderr" || fail "not the line expected on standard error" # 20: GetProperty
fi
echo "ok: $name $case_name"
