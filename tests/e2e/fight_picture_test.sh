#!/usr/bin/env bash
# What the window shows while the fight waits for the player, once it is seen again: the whole
# picture it showed when the fight began (arena: the health bar's frame; arena_basic: the menu
# as it was clicked), never a stale or torn one. Both backends: the SDL2 layer presents its
# last frame again, raylib draws it again.
#   fight_picture_test.sh ROW PROGRAM
#   restored: under openbox, which minimises the window at the fight; brought back as a task
#             bar does
#   uncovered: no window manager; another window over the middle of the screen, then gone
#   resized: no window manager; the window made smaller, then its size again, as a tiling window
#            manager does when it tiles it (the SDL2 layer's framebuffer is new at each size)
# rows: restored uncovered resized
set -u
case_name=$1
program=$2
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

if [[ $name == arena ]]; then
    picture=("${bar_pixels[@]}")
else
    # With the Play button's right end, the menu's colour right of x = 1000.
    picture=("${menu_pixels[@]}" "1060 500 0 121 241")
fi

e2e_start_xvfb
case $case_name in
restored) x11_start_wm "$work" "$display" openbox || fail "no window manager" ;;
uncovered | resized) ;;
*) fail "unknown row" ;;
esac
e2e_start_program "$program"
e2e_wait_menu
game=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "no window"
x11_held_click "$display" 960 540
x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"

case $case_name in
restored)
    x11_wait_for 5 x11_window_in_state "$display" "$game" Iconic ||
        fail "the window was not minimised at the fight"
    DISPLAY=$display timeout 5 xdotool windowactivate "$game" 2>/dev/null
    ;;
uncovered)
    x11_wait_pixels "$display" "$work/before.ppm" 5 "${picture[@]}" ||
        fail "the fight's picture is not shown"
    # xlogo draws white over the middle of the screen, where both pictures have colour.
    DISPLAY=$display xlogo -geometry 500x300+710+390 -bg white -fg white >/dev/null 2>&1 &
    cover_pid=$!
    x11_wait_pixels "$display" "$work/covered.ppm" 5 "960 540 255 255 255" "850 480 255 255 255" ||
        fail "the other window never covered the game's"
    kill "$cover_pid"
    wait "$cover_pid" 2>/dev/null
    ;;
resized)
    x11_wait_pixels "$display" "$work/before.ppm" 5 "${picture[@]}" ||
        fail "the fight's picture is not shown"
    # Smaller, so that the server paints the root where the window was; then whole again, the
    # newly shown part left to the game.
    DISPLAY=$display timeout 5 xdotool windowsize "$game" 1000 800
    smaller() { DISPLAY=$display timeout 5 xwininfo -id "$game" | grep -q 'Width: 1000$'; }
    x11_wait_for 5 smaller || fail "the window did not get smaller"
    DISPLAY=$display timeout 5 xdotool windowsize "$game" 1920 1080
    ;;
esac
x11_wait_pixels "$display" "$work/back.ppm" 5 "${picture[@]}" ||
    fail "the window seen again does not show its picture (pixel in the middle: $(x11_pixel "$work/back.ppm" 895 540))"

# The fight is where it was: the same turn menu still waits, and goes on.
[[ $(grep -c '^3\. Escape$' "$work/stdout") == 1 ]] || fail "the fight moved on by itself"
type_line "4"
x11_wait_pixels "$display" "$work/after.ppm" 5 "${black_pixels[@]}" ||
    fail "the window is not black after the fight"
DISPLAY=$display timeout 5 xdotool windowactivate "$game" 2>/dev/null
x11_key "$display" Escape
e2e_expect_clean_exit 5
# The health lines, with their line numbers, anywhere in the output: arena's toll opens the fight
# once, and a second toll would show further down.
health_lines=$(grep -nE '^[0-9]+/[0-9]+$' "$work/stdout" | tr '\n' ' ')
[[ $health_lines == "$([[ $name == arena ]] && echo '1:50/50 2:45/50 ')" ]] ||
    fail "the health lines are not the fight's first two lines, once: ${health_lines:-none}"
echo "ok: $name $case_name"
