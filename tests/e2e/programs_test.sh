#!/usr/bin/env bash
# End-to-end tests of the real programs in a private Xvfb at 1920 by 1080: the window and its
# menu, a click on "Play", a fight typed on standard input, and the close request after it.
#   programs_test.sh CASE PROGRAM EXPECTED_DIR
# CASE: menu (window, title, buttons' colours, Escape) or fight (the whole road of one fight).
set -u
case_name=$1
program=$2
data=$3
name=$(basename "$program")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../window/x11_helpers.sh
source "$here/../window/x11_helpers.sh"
x11_require Xvfb xdotool xwd convert od || exit 1

work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
    exec 4>&- 2>/dev/null
    x11_stop_xvfb "$work"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($name $case_name): $*" >&2
    [[ -s $work/stdout ]] && { echo "--- stdout:" >&2; cat "$work/stdout" >&2; }
    [[ -s $work/stderr ]] && { echo "--- stderr:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

display=$(x11_start_xvfb "$work") || fail "no X server"

# Standard input is a fifo held open here, so the fight waits for what the test types.
mkfifo "$work/stdin"
exec 4<>"$work/stdin"
DISPLAY=$display "$program" <"$work/stdin" >"$work/stdout" 2>"$work/stderr" &
pid=$!
type_line() { printf '%s\n' "$1" >&4; }

x11_wait_window "$display" "Combat Vorrhal" 10 >/dev/null || fail "no window titled Combat Vorrhal"

# Inside each button but clear of its label, between the buttons, and the screen's corners.
menu_pixels=("850 480 0 121 241" "905 620 130 130 130" "905 730 230 41 55"
    "960 611 0 0 0" "5 5 0 0 0" "1914 1074 0 0 0" "1100 540 0 0 0")
x11_wait_pixels "$display" "$work/menu.ppm" 5 "${menu_pixels[@]}" ||
    fail "menu not shown as expected (pixel at Play: $(x11_pixel "$work/menu.ppm" 850 480))"

# Compares the program's output with EXPECTED line by line; a line of EXPECTED that starts
# with "~" is an extended regular expression (for what the enemies' random draws decide).
compare_transcript() {
    local expected=$1 actual=$2 n=0 want got
    local -a got_lines
    mapfile -t got_lines <"$actual"
    while IFS= read -r want || [[ -n $want ]]; do
        got=${got_lines[n]-"<end of output>"}
        n=$((n + 1))
        if [[ $want == "~"* ]]; then
            [[ $got =~ ^${want:1}$ ]] || fail "line $n: '$got' does not match '${want:1}'"
        elif [[ $got != "$want" ]]; then
            fail "line $n: expected '$want', got '$got'"
        fi
    done <"$expected"
    ((${#got_lines[@]} == n)) || fail "output has ${#got_lines[@]} lines, expected $n"
}

case $case_name in
menu)
    [[ ! -s $work/stdout ]] || fail "output before any click"
    x11_held_click "$display" 1500 300 # outside every button
    x11_held_click "$display" 960 640  # Options
    x11_held_click "$display" 960 540 3 # right button on Play
    sleep 0.3
    x11_wait_pixels "$display" "$work/still.ppm" 2 "${menu_pixels[@]}" || fail "menu changed"
    [[ ! -s $work/stdout ]] || fail "a click that should do nothing printed something"
    x11_key "$display" Escape
    ;;
fight)
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    sleep 0.3 # the fight is waiting on its input: the window shows what it last presented
    if [[ $name == arena ]]; then
        # The combat interface's frame: corner square, the bar's frame and its full red fill.
        x11_wait_pixels "$display" "$work/bar.ppm" 2 "25 25 253 249 0" "1034 540 255 255 255" \
            "895 540 230 41 55" "960 300 0 0 0" "850 480 0 0 0" ||
            fail "no health bar during the fight (pixel in the fill: $(x11_pixel "$work/bar.ppm" 895 540))"
    else
        x11_wait_pixels "$display" "$work/bar.ppm" 2 "${menu_pixels[@]}" "25 25 0 0 0" ||
            fail "the menu's last frame is not what the window shows during the fight"
    fi
    type_line "2 0 1 0"
    type_line "0"
    x11_wait_line "$work/stdout" "^Coinditha.'s turn$" 5 || fail "the fight did not end"
    # After the fight: black, no buttons, clicks do nothing, only a close request ends it.
    x11_wait_pixels "$display" "$work/after.ppm" 5 "850 480 0 0 0" "905 730 0 0 0" \
        "25 25 0 0 0" "895 540 0 0 0" || fail "the window is not black after the fight"
    x11_held_click "$display" 960 540
    x11_held_click "$display" 960 750
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "a click after the fight ended the program"
    x11_key "$display" Escape
    ;;
*)
    fail "unknown case"
    ;;
esac

x11_wait_exit "$pid" 5 || fail "still running 5 s after Escape"
pid=
[[ $X11_EXIT_STATUS == 0 ]] || fail "exit status $X11_EXIT_STATUS"
[[ ! -s $work/stderr ]] || fail "wrote to standard error"
if [[ $case_name == fight ]]; then
    compare_transcript "$data/${name}_fight.expected" "$work/stdout"
fi
echo "ok: $name $case_name"
