#!/usr/bin/env bash
# The programs in a Wayland session without X, end to end: sway with its headless output, no
# input device and Xwayland off, the player's clicks and keys through sway's virtual pointer and
# keyboard (wl_input); the session as x11_helpers.sh's wl_start makes it (as root, as in CI,
# sway and the program run as the user nobody). A missing sway or wl_input (built with
# libwayland-client only) skips the row, saying so.
#   wayland_test.sh ROW PROGRAM WL_INPUT
# rows (sdl2): fight_waits_on_display keyboard_enters_holding_a_key
# fight_waits_on_display: the menu, Play, then the fight sleeps on two descriptors, standard
#   input and SDL's connection to the Wayland display, not at the menu's pace on one; a fight,
#   Escape, exit 0.
# keyboard_enters_holding_a_key: while the fight waits, a virtual keyboard joins the seat, which
#   had none, holding a key as the program first sees it (the program is stopped meanwhile):
#   SDL's wayland driver then looks that key up in an invalid layout, which crashed the program
#   on Debian 12 and 13; the program plays on, and Escape ends it.
# The keyboard types Escape only once the program is known to have it: it joined before the
# program started, or the program has shown a frame since it continued, and sway handles a
# client's requests in order.
set -u
case_name=$1
program=$2
wl_input=$3
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

grep -Eq "^# rows( \(.*\))?:( .*)? $case_name( |\$)" "$0" || fail "no row $case_name"
x11_require sway grim "$X11_SHOT" || skip "sway, grim or the screenshot tool is not installed"
[[ -x $wl_input ]] || skip "no wl_input (the build found no libwayland-client)"
if (($(id -u) == 0)); then
    x11_require setpriv || skip "running as root, and no setpriv to run sway as nobody"
fi
WL_INPUT=$wl_input
wl_start sway || fail "sway did not start"
fail_logs+=("$work/compositor.log")
wl_click_tools sway >/dev/null || fail "wl_input cannot be run in the session"

# shows OUT.ppm "X Y R G B"...: a screenshot of sway's output has those pixels.
shows() { wl_run grim -t ppm - >"$1" 2>/dev/null && x11_has_pixels "$1" "${@:2}"; }

# keyboard: wl_input's keyboard joins the seat, its commands typed on descriptor 6.
keyboard() {
    mkfifo "$work/keys"
    exec 6<>"$work/keys"
    "${wl_session[@]}" "${wl_program_env[@]}" "$wl_dir/wl_input" keyboard <"$work/keys" 6>&- \
        >"$work/keyboard.out" 2>"$work/keyboard.err" &
    fail_logs+=("$work/keyboard.err")
}
# key COMMAND: "press KEY", "release KEY" or "tap KEY", once the compositor has it.
key() {
    printf '%s\n' "$1" >&6
    x11_wait_line "$work/keyboard.out" "^$1\$" 5 || fail "the keyboard did not $1"
}

[[ $case_name == fight_waits_on_display ]] && keyboard
wl_start_program "$work" "$program" || fail "the program did not start"
x11_wait_for -every 200 10 shows "$work/menu.ppm" "${menu_pixels[@]}" ||
    fail "no menu on sway's output (pixel in Play: $(x11_pixel "$work/menu.ppm" 850 480))"
wl_click sway 960 540 || fail "wl_input could not click"
x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"

case $case_name in
fight_waits_on_display)
    e2e_waits_on_window
    ;;
keyboard_enters_holding_a_key)
    # Stopped, the program binds the new keyboard only once the key is down. The key stays
    # down until the program has been back asleep a while: it bound the keyboard at its first
    # wake, and sway answered with the keyboard's keymap and its entering the window, the key
    # held. (Released earlier, the key would not be in that answer: the row would pass without
    # showing anything.)
    kill -STOP "$pid"
    keyboard
    key "press 1"
    kill -CONT "$pid"
    e2e_waits_on_window
    sleep 0.5
    key "release 1"
    ;;
*) fail "unknown row" ;;
esac
type_line 0
x11_wait_for -every 200 10 shows "$work/after.ppm" "${black_pixels[@]}" ||
    fail "the fight did not end, or the window is not black after it"
key "tap Escape"
x11_wait_exit "$pid" 5 || fail "still running 5 s after Escape"
pid=
[[ $X11_EXIT_STATUS == 0 ]] || fail "exit status $X11_EXIT_STATUS"
[[ ! -s $work/stderr ]] || fail "wrote to standard error"
echo "ok: $name $case_name"
