#!/usr/bin/env bash
# End-to-end tests of the real programs in a private Xvfb at 1920 by 1080: the window and its
# menu, a click on "Play", a fight typed on standard input, and the close request after it.
#   programs_test.sh CASE PROGRAM DATA_DIR PING_PROBE
# CASE: menu (window, title, buttons' colours, labels centred on them, clicks that do nothing,
# Escape), fight (the whole road of one fight) or click_in_one_frame (a press and release that
# reach the program together, read in one poll, as a synthetic click may be, still start the
# fight: the backend's behaviour, not the program's, so tested on arena only).
# quick_quit: a quick click on "Quit" ends the program, though its menu waits for events and no
# event follows the click. Both send the press and release in one write of the server
# (x11_quick_click), every time.
# rows: menu fight quick_quit
# rows (arena): click_in_one_frame
# ARENA_BACKEND (SDL2 or RAYLIB) names the backend the program is built on.
set -u
case_name=$1
program=$2
data=$3
ping_probe=$4
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

e2e_start_xvfb
e2e_start_program "$program"
e2e_wait_menu

# label_centred LABEL X Y W H CX CY: the ink of a button's label, inside the button's fill
# (X, Y, W, H), is centred on the button's centre (CX, CY) within 3 pixels each way: the fonts
# of the backends differ, the centring rule does not.
label_centred() {
    local box left top right bottom
    box=$(x11_ink_box "$work/menu.ppm" "$2" "$3" "$4" "$5")
    read -r left top right bottom <<<"$box"
    [[ $box != none ]] || fail "no ink of the label \"$1\" on its button"
    (((left + right - 2 * $6) <= 6 && (2 * $6 - left - right) <= 6)) ||
        fail "the label \"$1\" is not centred across its button: ink $box, centre x $6"
    (((top + bottom - 2 * $7) <= 6 && (2 * $7 - top - bottom) <= 6)) ||
        fail "the label \"$1\" is not centred down its button: ink $box, centre y $7"
}

# fight_picture WHEN: while the fight waits on its input, the window shows what it last
# presented when the fight began.
fight_picture() {
    if [[ $name == arena ]]; then
        x11_wait_pixels "$display" "$work/bar.ppm" 2 "${bar_pixels[@]}" ||
            fail "no health bar during the fight, $1 (pixel in the fill: $(x11_pixel "$work/bar.ppm" 895 540))"
    else
        x11_wait_pixels "$display" "$work/bar.ppm" 2 "${menu_pixels[@]}" "25 25 0 0 0" ||
            fail "the menu's last frame is not what the window shows during the fight, $1"
    fi
}

case $case_name in
menu)
    [[ ! -s $work/stdout ]] || fail "output before any click"
    # The buttons' fills, one pixel in from their edges, at 1920 by 1080.
    label_centred Play 841 473 238 133 960 540
    label_centred Options 901 615 118 66 960 648
    label_centred Quit 901 723 118 66 960 756
    x11_held_click "$display" 1500 300  # outside every button
    x11_held_click "$display" 960 640   # Options
    x11_held_click "$display" 960 540 3 # right button on Play
    e2e_expect_running "after clicks that do nothing"
    x11_wait_pixels "$display" "$work/still.ppm" 2 "${menu_pixels[@]}" || fail "menu changed"
    # Escape comes after the clicks: once it has ended the program, it has taken them all, and
    # what one of them started has printed (checked after the exit).
    x11_key "$display" Escape
    ;;
fight)
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    fight_picture "at its first turn menu"
    e2e_waits_on_window
    # Still so once the fight has read a turn, played it and waits at its next turn menu.
    type_line "2 0 1 0"
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 2 || fail "no second turn menu after a turn"
    fight_picture "at its second turn menu"
    type_line "0"
    x11_wait_line "$work/stdout" "^Coinditha.'s turn$" 5 || fail "the fight did not end"
    # After the fight: black, no buttons, clicks do nothing, only a close request ends it.
    x11_wait_pixels "$display" "$work/after.ppm" 5 "${black_pixels[@]}" ||
        fail "the window is not black after the fight"
    x11_held_click "$display" 960 540
    x11_held_click "$display" 960 750
    # Whatever else a click did shows in the transcript, complete once the Escape that follows
    # has ended the program.
    e2e_expect_running "after clicks where the buttons were"
    x11_key "$display" Escape
    ;;
quick_quit)
    x11_require "$X11_CLICK" || fail "missing tool"
    x11_quick_click "$display" 960 750
    ;;
click_in_one_frame)
    x11_require "$X11_CLICK" || fail "missing tool"
    x11_quick_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "a quick click on Play started no fight"
    type_line "4"
    x11_wait_pixels "$display" "$work/after.ppm" 5 "${black_pixels[@]}" ||
        fail "the window is not black after the fight"
    x11_key "$display" Escape
    ;;
*)
    fail "unknown case"
    ;;
esac

e2e_expect_clean_exit 5
if [[ $case_name == menu || $case_name == quick_quit ]]; then
    [[ ! -s $work/stdout ]] || fail "a click that should do nothing printed something"
elif [[ $case_name == fight ]]; then
    expected_transcript "$data/fight.expected" >"$work/expected"
    compare_transcript "$work/expected" "$work/stdout"
elif [[ $case_name == click_in_one_frame ]]; then
    expected_transcript "$data/hostile/first_turn.expected" >"$work/expected"
    compare_transcript "$work/expected" "$work/stdout"
fi
echo "ok: $name $case_name"
