#!/usr/bin/env bash
# The menu covers the monitor whole, whoever makes the window full screen: the menu's pixels,
# its far corners black, the window's own corner on the monitor's and its size the monitor's,
# then a held click on Quit (where the menu shows it) ends the game cleanly.
# - openbox: a window manager that lists full screen among its hints; it is asked for it
#   (_NET_WM_STATE_FULLSCREEN on the window).
# - twm: one without EWMH that keeps a title bar on every window, even a borderless one;
#   twm_ewmh: twm, with the root claiming an EWMH window manager whose _NET_SUPPORTED lacks
#   _NET_WM_STATE_FULLSCREEN (tests/window/wm_claim). Neither is asked for full screen.
# - mutter_faster_mode: mutter, compositing, on a monitor that also has a faster mode of its
#   size, which raylib's full screen would take: on raylib the layer asks mutter for full screen
#   itself. ARENA_FULL_SCREEN_STARTS starts (3 unless told), each with the menu whole.
# Every row: the monitor's video mode while the menu is shown and after is the one before.
#   full_screen_test.sh ROW PROGRAM WM_CLAIM
# rows: openbox twm twm_ewmh mutter_faster_mode
set -u
case_name=$1
program=$2
wm_claim=$3
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

backend=$(tr '[:upper:]' '[:lower:]' <<<"${ARENA_BACKEND:-SDL2}")
starts=1
case $case_name in
openbox | twm) wm=$case_name ;;
twm_ewmh) wm=twm ;;
mutter_faster_mode) wm=mutter starts=${ARENA_FULL_SCREEN_STARTS:-3} ;;
*) fail "unknown row" ;;
esac
x11_require xwininfo xprop xrandr "$wm" || fail "missing tool"
e2e_start_xvfb
if [[ $case_name == mutter_faster_mode ]]; then
    # Xvfb's own mode has no refresh rate; this one, of the same size, is faster.
    mode="1920x1080_60 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync"
    # shellcheck disable=SC2086 # a modeline is several words
    DISPLAY=$display xrandr --newmode $mode || fail "xrandr --newmode"
    DISPLAY=$display xrandr --addmode screen "${mode%% *}" || fail "xrandr --addmode"
fi
x11_start_wm "$work" "$display" "$wm" || fail "no window manager"
if [[ $case_name == twm_ewmh ]]; then
    DISPLAY=$display "$wm_claim" _NET_WM_STATE _NET_ACTIVE_WINDOW || fail "wm_claim failed"
fi
# The current video mode of the screen's output, as xrandr shows it (name and rates).
current_mode() {
    DISPLAY=$display timeout 5 xrandr | grep -E '^ +[^ ]+ .*\*' | xargs
}
mode_before=$(current_mode)

# window_geometry WINDOW: "X Y WIDTH HEIGHT" of the window itself on the screen.
window_geometry() {
    DISPLAY=$display timeout 5 xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

for ((start = 1; start <= starts; start++)); do
    ((starts == 1)) || case_name="mutter_faster_mode, start $start of $starts"
    rm -f "$work/stdin" "$work/stdout" "$work/stderr"
    exec 4>&-
    e2e_start_program "$program"
    e2e_wait_menu
    game=$(x11_find_window "$display" "Combat Vorrhal") || fail "no window"
    geometry=$(window_geometry "$game")
    [[ $geometry == "0 0 1920 1080" ]] || fail "the window is at $geometry, not 0 0 1920 1080"
    state=$(DISPLAY=$display timeout 5 xprop -id "$game" _NET_WM_STATE)
    asked=0
    [[ $state == *_NET_WM_STATE_FULLSCREEN* ]] && asked=1
    case $wm in
    twm) ((!asked)) || fail "full screen asked of a window manager that does not list it" ;;
    *) ((asked)) || fail "full screen not asked of $wm ($state)" ;;
    esac
    mode=$(current_mode)
    [[ $mode == "$mode_before" ]] || fail "the mode was '$mode_before', is '$mode' with the menu shown"
    x11_held_click "$display" 905 730
    e2e_expect_clean_exit 5
done
mode=$(current_mode)
[[ $mode == "$mode_before" ]] || fail "the mode was '$mode_before', is '$mode' after"
echo "ok: $name $case_name ($backend)"
