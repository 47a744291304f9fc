#!/usr/bin/env bash
# The click that gives the window the focus is a click: under a real window manager, with
# another window focused, one held click on "Play" starts the fight. (SDL on X11 drops a press
# that comes within a few milliseconds of the window's focus unless told not to; raylib's per-frame
# button state loses a press whose release comes in the same poll, which is how a window manager
# slow to replay the focusing press delivers it.) The _slow rows make the window manager that
# slow every time: it is stopped for the length of the click. Under mutter, a compositing
# manager, the menu must also be on the screen at all, at the monitor's size.
#   focus_click_test.sh WM[_slow] PROGRAM
# rows: openbox metacity mutter openbox_slow metacity_slow mutter_slow
set -u
case_name=$1
program=$2
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

wm=${case_name%_slow}
case $wm in
openbox | metacity | mutter) ;;
*) fail "unknown row" ;;
esac
x11_require xterm xprop wmctrl "$wm" || fail "missing tool"
e2e_start_xvfb
x11_start_wm "$work" "$display" "$wm" || fail "no window manager"
wm_pid=$(cat "$work/wm.pid")
on_exit kill -CONT "$wm_pid"
e2e_start_program "$program"
e2e_wait_menu
game=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "no window"

# Another window, small, in a corner, with the focus.
DISPLAY=$display xterm -geometry 20x5+0+0 -title other >/dev/null 2>&1 &
other=$(x11_wait_window "$display" other 10) || fail "no other window"
# The keyboard focus given to it at the X server (mutter 48 refuses a pager's request to
# activate it, and may keep it under the full-screen game).
other_focused() {
    DISPLAY=$display timeout 5 xdotool windowfocus "$other" 2>/dev/null
    [[ $(DISPLAY=$display timeout 5 xdotool getwindowfocus 2>/dev/null) == "$other" ]]
}
x11_wait_for 10 other_focused || fail "the other window never got the focus"

if [[ $case_name == *_slow ]]; then
    # The press is frozen in the window manager's grab until it runs again, and then replayed
    # to the game with the release right behind it.
    DISPLAY=$display timeout 5 xdotool mousemove 960 540
    kill -STOP "$wm_pid"
    DISPLAY=$display timeout 5 xdotool mousedown 1 sleep 0.1 mouseup 1
    kill -CONT "$wm_pid"
else
    x11_held_click "$display" 960 540
fi
x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "the click that focused the window started no fight"
type_line "4"
x11_wait_line "$work/stdout" "^Arzkalin (casts|fails) " 5 || fail "the fight did not end"
DISPLAY=$display timeout 5 wmctrl -i -c "$game" # closed through the window manager
e2e_expect_clean_exit 5
echo "ok: $name $case_name"
