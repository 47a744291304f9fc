#!/usr/bin/env bash
# The screenshot tool every pixel check of the suite rests on (tests/window/x11_shot): a known
# picture read back exactly, the whole screen and one window, a window partly off the screen as
# the part of it on the screen, and its answers (pixel, has, ink-box) and their exit statuses.
#   x11_shot_test.sh ROW
#   depth_24: a TrueColor screen
#   depth_8: a PseudoColor screen, whose pixels are colormap entries
#   socket: the picture through the X connection, the shared memory refused (another IPC
#           namespace), the same bytes as through the shared memory
# rows: depth_24 depth_8 socket
set -u
case_name=$1
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$(dirname "$0")/x11_helpers.sh"

x11_require Xvfb xsetroot xlogo xdotool "$X11_SHOT" || fail "missing tool"
screen=640x480x24
case $case_name in
depth_24 | socket) ;;
depth_8) screen=640x480x8 ;;
*) fail "unknown row" ;;
esac
if [[ $case_name == socket ]]; then
    # Another IPC namespace: the server cannot attach the tool's shared memory.
    if ((EUID == 0)); then
        apart=(unshare --ipc)
    else
        apart=(unshare --user --map-root-user --ipc)
    fi
    "${apart[@]}" true 2>/dev/null || skip "unshare cannot make an IPC namespace here"
fi
display=$(x11_start_xvfb "$work" "$screen") || fail "no X server"

# The root in one colour; a window of another, with the logo in a third, its right part beyond
# the screen's edge.
DISPLAY=$display xsetroot -solid '#102030' || fail "xsetroot failed"
DISPLAY=$display xlogo -bw 0 -geometry 200x100+540+300 -bg '#405060' -fg '#a0b0c0' >/dev/null 2>&1 &
window=$(x11_wait_window "$display" xlogo 10) || fail "no xlogo window"
shown() { x11_shows "$display" "$work/root.ppm" "10 10 16 32 48" "545 305 64 80 96"; }
x11_wait_for 10 shown || fail "the screen does not read back as drawn: $(x11_pixel "$work/root.ppm" 10 10), $(x11_pixel "$work/root.ppm" 545 305)"

header() { head -c 15 "$1" | tr '\n' ' '; }
[[ $(header "$work/root.ppm") == "P6 640 480 255 " ]] ||
    fail "the screen's file is not a 640 by 480 PPM: $(header "$work/root.ppm")"
[[ $(stat -c %s "$work/root.ppm") == $((15 + 640 * 480 * 3)) ]] ||
    fail "the screen's file is not 640 by 480 pixels long"

# The window alone: the 100 columns of it on the screen, its own corner at 0 0.
x11_screenshot "$display" "$work/window.ppm" "$window" || fail "the window cannot be read"
[[ $(header "$work/window.ppm") == "P6 100 100 255 " ]] ||
    fail "the window's file is not its 100 by 100 pixels on the screen: $(header "$work/window.ppm")"
x11_has_pixels "$work/window.ppm" "2 2 64 80 96" "97 97 64 80 96" ||
    fail "the window reads back $(x11_pixel "$work/window.ppm" 2 2) at its corner"

# The answers: no for a pixel of another colour or outside the file, the logo's ink found.
x11_has_pixels "$work/root.ppm" "10 10 16 32 49" && fail "has said yes to a wrong colour"
x11_has_pixels "$work/root.ppm" "640 10 16 32 48" && fail "has said yes to a pixel outside"
"$X11_SHOT" pixel "$work/root.ppm" 10 480 >/dev/null && fail "pixel read one outside"
[[ $(x11_ink_box "$work/root.ppm" 0 0 200 200) == none ]] ||
    fail "ink found where the root is plain: $(x11_ink_box "$work/root.ppm" 0 0 200 200)"
box=$(x11_ink_box "$work/root.ppm" 540 300 100 100)
read -r left top right bottom <<<"$box"
((left > 540 && top >= 300 && right <= 639 && bottom <= 399)) ||
    fail "the logo's ink box is $box, not inside the window's part on the screen"
"$X11_SHOT" has "$work/window.ppm" "2 2 1 2" 2>/dev/null
(($? == 2)) || fail "a malformed pixel was not a usage error"

if [[ $case_name == socket ]]; then
    DISPLAY=$display timeout 10 "${apart[@]}" "$X11_SHOT" take "$work/socket.ppm" ||
        fail "no screenshot through the socket"
    cmp -s "$work/root.ppm" "$work/socket.ppm" ||
        fail "the screenshot through the socket differs from the one through shared memory"
    DISPLAY=$display timeout 10 "${apart[@]}" "$X11_SHOT" take "$work/socket-window.ppm" \
        "$window" || fail "no window through the socket"
    cmp -s "$work/window.ppm" "$work/socket-window.ppm" ||
        fail "the window through the socket differs from the one through shared memory"
fi
echo "ok: x11_shot $case_name"
