#!/usr/bin/env bash
# End-to-end checks of the SDL2 layer through layer_probe, each in its own Xvfb at 1920x1080.
# Usage: sdl2_layer_test.sh CASE PROBE [CLOSE_REQUEST], CASE one of the rows:
# rows: screen windowed input repaint expose close signal no-display no-font
# Exits 0 when every check of the case passed, 1 otherwise, 77 (skipped) without the X tools.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"

case_name=${1:?case} probe=${2:?probe} close_request=${3:-}
x11_require Xvfb xdotool xwininfo "$X11_SHOT" timeout || skip "missing tool"

probe_pid=""
fail_logs=("$work/out" "$work/err")
# After a failure, the last screenshot is kept where the test runs.
keep_screenshot() {
    if ((X11_SCRIPT_STATUS == 1)) && [[ -s $work/shot.ppm ]] &&
        cp "$work/shot.ppm" "sdl2_layer_$case_name.ppm" 2>/dev/null; then
        echo "last screenshot: $PWD/sdl2_layer_$case_name.ppm" >&2
    fi
}
on_exit keep_screenshot

expect_eq() { # WHAT ACTUAL EXPECTED
    [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

# The probe's colours; layer_probe.cpp draws them.
CLEAR="16 32 48"
BLUE="0 121 241"
RED="230 41 55"
GRAY="130 130 130"
OTHER_CLEAR="48 32 16"

start_server() {
    display=$(x11_start_xvfb "$work") || fail "cannot start Xvfb"
}

start_probe() { # [ARGS...]; the probe's output goes to $work/out and $work/err
    DISPLAY=$display "$probe" "$@" >"$work/out" 2>"$work/err" &
    probe_pid=$!
}

# Waits for the probe's first frame in full screen and leaves a screenshot in $work/shot.ppm.
wait_full_screen() {
    x11_wait_line "$work/out" '^ready' 10 ||
        fail "the probe never reported its first frame; stderr: $(cat "$work/err")"
    x11_wait_pixels "$display" "$work/shot.ppm" 5 "0 0 $CLEAR" "1919 0 $CLEAR" \
        "0 1079 $CLEAR" "1919 1079 $CLEAR" ||
        fail "the window does not cover the screen: corners are $(x11_pixel "$work/shot.ppm" 0 0)," \
            "$(x11_pixel "$work/shot.ppm" 1919 0), $(x11_pixel "$work/shot.ppm" 0 1079)," \
            "$(x11_pixel "$work/shot.ppm" 1919 1079)"
}

# Escape must end the probe's loop, and the probe then exits 0 having said nothing on stderr.
expect_escape_ends_probe() {
    x11_key "$display" Escape
    x11_wait_exit "$probe_pid" 5 || fail "the probe still runs 5 s after Escape"
    expect_eq "exit status after Escape" "$X11_EXIT_STATUS" 0
    expect_eq "the probe's stderr" "$(cat "$work/err")" ""
}

# A rectangle covers exactly X0..X1-1 by Y0..Y1-1: its corner pixels have its colour, the pixels
# one step outside the middle of each edge have the clear colour.
expect_rect() { # WHAT X0 Y0 X1 Y1 COLOUR
    local what=$1 x0=$2 y0=$3 x1=$4 y1=$5 colour=$6 shot=$work/shot.ppm
    local mx=$(((x0 + x1) / 2)) my=$(((y0 + y1) / 2))
    expect_eq "$what top-left pixel ($x0,$y0)" "$(x11_pixel "$shot" "$x0" "$y0")" "$colour"
    expect_eq "$what top-right pixel" "$(x11_pixel "$shot" $((x1 - 1)) "$y0")" "$colour"
    expect_eq "$what bottom-left pixel" "$(x11_pixel "$shot" "$x0" $((y1 - 1)))" "$colour"
    expect_eq "$what bottom-right pixel" "$(x11_pixel "$shot" $((x1 - 1)) $((y1 - 1)))" "$colour"
    expect_eq "$what left of it" "$(x11_pixel "$shot" $((x0 - 1)) "$my")" "$CLEAR"
    expect_eq "$what right of it" "$(x11_pixel "$shot" "$x1" "$my")" "$CLEAR"
    expect_eq "$what above it" "$(x11_pixel "$shot" "$mx" $((y0 - 1)))" "$CLEAR"
    expect_eq "$what below it" "$(x11_pixel "$shot" "$mx" "$y1")" "$CLEAR"
}

case_screen() {
    start_server
    start_probe
    wait_full_screen
    expect_eq "the probe's report" "$(sed -n 's/ measure.*//p' "$work/out")" \
        "ready monitor 0 1920 1080 screen 300 233 fullscreen 1"
    expect_rect "whole-pixel rectangle" 810 400 1110 500 "$BLUE"
    # Half-pixel edges: 472.5 + 135 covers pixel centres 473.0 ... 607.0, i.e. pixels 472..606.
    expect_rect "half-pixel rectangle" 472 700 607 760 "$RED"
    expect_rect "quarter-pixel rectangle" 100 101 151 121 "$GRAY"

    # The text "Combat Vorrhal", size 40 with spacing 4, drawn from (200, 900): its ink starts
    # at the left edge, stays within its 40-pixel line and ends where MeasureText said.
    local measure box left top right bottom
    measure=$(sed -n 's/.* measure \([0-9]*\)$/\1/p' "$work/out")
    box=$(x11_ink_box "$work/shot.ppm" 150 880 1000 80)
    read -r left top right bottom <<<"$box"
    if [[ $box == none ]]; then
        fail "no text pixels around (200, 900)"
    else
        ((left >= 200 && left <= 204)) || fail "text starts at x=$left, expected 200..204"
        ((top >= 900 && bottom < 940)) || fail "text spans rows $top..$bottom, expected 900..939"
        ((right >= 200 + measure - 8 && right <= 200 + measure + 2)) ||
            fail "text ends at x=$right, MeasureText gave $measure (so about $((200 + measure)))"
    fi
    expect_eq "no ink right of the text" "$(x11_ink_box "$work/shot.ppm" $((200 + measure + 4)) 880 300 80)" none
    expect_escape_ends_probe
}

case_windowed() {
    start_server
    start_probe --windowed
    local id geometry
    id=$(x11_wait_window "$display" "Layer probe" 10) ||
        fail "no visible window named 'Layer probe'; stderr: $(cat "$work/err")"
    x11_wait_line "$work/out" '^ready' 10 || fail "the probe never reported its first frame"
    geometry=$(DISPLAY=$display xwininfo -id "$id" |
        sed -n 's/^ *Absolute upper-left \([XY]\): *\(-*[0-9]*\)/\2/p; s/^ *\(Width\|Height\): *\([0-9]*\)/\2/p' | xargs)
    expect_eq "window x y width height" "$geometry" "810 423 300 233"
    expect_eq "the probe's report" "$(sed -n 's/ measure.*//p' "$work/out")" \
        "ready monitor 0 1920 1080 screen 300 233 fullscreen 0"
    DISPLAY=$display timeout 5 xdotool mousemove 960 540
    expect_escape_ends_probe
}

case_input() {
    x11_require "$X11_CLICK" || fail "missing tool"
    start_server
    start_probe
    wait_full_screen
    # A press held for 100 ms, as raylib needs it, counts once.
    x11_held_click "$display" 400 300
    x11_wait_line "$work/out" '^click 400 300$' 3 || fail "the held click was not reported"
    # A press and release in one poll counts too (raylib 5.5 loses it).
    x11_quick_click "$display" 900 500
    x11_wait_line "$work/out" '^click 900 500$' 3 || fail "the quick click was not reported"
    # Holding the button for half a second is still one press; right and middle are not left.
    x11_held_click "$display" 1000 600 1 0.5
    x11_held_click "$display" 1100 650 3
    x11_held_click "$display" 1200 700 2
    x11_wait_line "$work/out" '^click 1000 600$' 3 || fail "the long press was not reported"
    # Escape follows the right and middle presses, each held for a few frames: once the probe
    # has ended on it, it has seen them, and its output is complete.
    expect_escape_ends_probe
    expect_eq "left presses reported" "$(grep '^click' "$work/out" | xargs)" \
        "click 400 300 click 900 500 click 1000 600"
}

# The layer draws a frame again only where it changed, and leaves frames that repeat the last
# one undrawn: what a new scene no longer draws must still be cleared away.
case_repaint() {
    start_server
    start_probe --changing
    wait_full_screen
    [[ $(x11_ink_box "$work/shot.ppm" 150 880 1000 80) != none ]] || fail "scene 0: no text"
    # Scene 1: the blue rectangle 200 pixels lower, no text, same clear colour.
    x11_held_click "$display" 1500 200
    x11_wait_pixels "$display" "$work/shot.ppm" 5 "810 400 $CLEAR" "1109 499 $CLEAR" \
        "960 450 $CLEAR" "810 600 $BLUE" "1109 699 $BLUE" "472 700 $RED" "100 101 $GRAY" ||
        fail "scene 1: blue at (960, 450) is $(x11_pixel "$work/shot.ppm" 960 450), at" \
            "(960, 650) $(x11_pixel "$work/shot.ppm" 960 650)"
    expect_eq "scene 1: ink where the text was" "$(x11_ink_box "$work/shot.ppm" 150 880 1000 80)" none
    # Scene 2: the same shapes on another clear colour, which must reach every corner.
    x11_held_click "$display" 1500 200
    x11_wait_pixels "$display" "$work/shot.ppm" 5 "0 0 $OTHER_CLEAR" "1919 1079 $OTHER_CLEAR" \
        "960 450 $OTHER_CLEAR" "300 920 $OTHER_CLEAR" "960 650 $BLUE" "472 700 $RED" \
        "471 700 $OTHER_CLEAR" "100 101 $GRAY" ||
        fail "scene 2: corner (0, 0) is $(x11_pixel "$work/shot.ppm" 0 0), (960, 450)" \
            "$(x11_pixel "$work/shot.ppm" 960 450)"
    expect_eq "clicks seen" "$(grep -c '^click' "$work/out")" 2
    expect_escape_ends_probe
}

# A frame that repeats the last one is not sent to the X server again, so the layer must notice
# when the server has lost the window's picture: under a window manager, another window put over
# it and moved away, and the window minimised and restored, must each leave the picture whole.
case_expose() {
    x11_require openbox xterm xprop || fail "missing a tool the case needs"
    start_server
    x11_start_wm "$work" "$display" openbox || fail "openbox did not start"
    start_probe
    wait_full_screen
    local probe_window terminal_pid terminal_window
    probe_window=$(x11_wait_window "$display" "Layer probe" 5)
    # A terminal over the blue rectangle, then moved off it.
    DISPLAY=$display xterm -geometry 60x20+700+350 -bg '#ffffff' >/dev/null 2>&1 &
    terminal_pid=$!
    # A search can meet a window that goes away under it and give up: search until it is there.
    find_terminal() {
        terminal_window=$(DISPLAY=$display timeout 5 xdotool search --onlyvisible \
            --pid "$terminal_pid" 2>/dev/null | head -n 1)
        [[ -n $terminal_window ]]
    }
    x11_wait_for 10 find_terminal || fail "no terminal window"
    x11_wait_pixels "$display" "$work/shot.ppm" 5 "960 450 255 255 255" ||
        fail "the terminal did not come over the probe's window"
    DISPLAY=$display timeout 5 xdotool windowmove "$terminal_window" 1500 10
    x11_wait_pixels "$display" "$work/shot.ppm" 2 "810 400 $BLUE" "1109 499 $BLUE" \
        "960 450 $BLUE" "800 450 $CLEAR" "960 520 $CLEAR" ||
        fail "after the terminal moved away, (960, 450) is $(x11_pixel "$work/shot.ppm" 960 450)"
    kill "$terminal_pid" 2>/dev/null
    wait "$terminal_pid" 2>/dev/null
    # Minimised, then brought back as a task bar would.
    DISPLAY=$display timeout 5 xdotool windowminimize "$probe_window"
    x11_wait_for 5 x11_window_in_state "$display" "$probe_window" Iconic ||
        fail "the probe's window was not minimised"
    DISPLAY=$display timeout 5 xdotool windowactivate "$probe_window"
    x11_wait_pixels "$display" "$work/shot.ppm" 2 "0 0 $CLEAR" "1919 1079 $CLEAR" \
        "810 400 $BLUE" "472 700 $RED" "100 101 $GRAY" ||
        fail "after minimising and restoring, (0, 0) is $(x11_pixel "$work/shot.ppm" 0 0)," \
            "(810, 400) $(x11_pixel "$work/shot.ppm" 810 400)"
    [[ $(x11_ink_box "$work/shot.ppm" 150 880 1000 80) != none ]] || fail "the text is gone"
    expect_escape_ends_probe
    x11_stop_wm "$work"
}

case_close() {
    [[ -x $close_request ]] || fail "no close_request program given"
    start_server
    start_probe
    local id
    id=$(x11_wait_window "$display" "Layer probe" 10) ||
        fail "no visible window named 'Layer probe'; stderr: $(cat "$work/err")"
    x11_wait_line "$work/out" '^ready' 10 || fail "the probe never reported its first frame"
    DISPLAY=$display "$close_request" "$id" || fail "could not send the close request"
    x11_wait_exit "$probe_pid" 5 || fail "the probe still runs 5 s after the close request"
    expect_eq "exit status after the close request" "$X11_EXIT_STATUS" 0
}

# A terminating signal ends the program as it would without a window (SDL's own handlers would
# turn it into a quit event, lost while the game reads the console). SIGTERM stands in for
# Ctrl+C's SIGINT, which a shell's background job ignores.
case_signal() {
    start_server
    start_probe
    x11_wait_line "$work/out" '^ready' 10 ||
        fail "the probe never reported its first frame; stderr: $(cat "$work/err")"
    kill -TERM "$probe_pid"
    x11_wait_exit "$probe_pid" 5 || fail "the probe still runs 5 s after SIGTERM"
    expect_eq "exit status after SIGTERM" "$X11_EXIT_STATUS" 143
}

# The probe cannot open a window: status 1, nothing on stdout, one line on stderr matching REGEX.
expect_one_line_failure() { # WHAT REGEX COMMAND...
    local what=$1 regex=$2 status
    shift 2
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    status=$?
    expect_eq "$what: exit status" "$status" 1
    expect_eq "$what: stdout" "$(cat "$work/out")" ""
    expect_eq "$what: lines on stderr" "$(wc -l <"$work/err")" 1
    grep -Eq -- "$regex" "$work/err" || fail "$what: stderr '$(cat "$work/err")' does not match '$regex'"
}

case_no_display() {
    local prefix='^Combat Vorrhal: cannot open a window: ' absent
    expect_one_line_failure "DISPLAY unset" "${prefix}no display \(DISPLAY is not set\)$" \
        env -u DISPLAY -u WAYLAND_DISPLAY "$probe"
    absent=$(x11_unused_display) || fail "no unused display number"
    expect_one_line_failure "DISPLAY=$absent" \
        "${prefix}no display \(cannot connect to DISPLAY=$absent\)$" \
        env -u WAYLAND_DISPLAY DISPLAY="$absent" "$probe"
}

case_no_font() {
    start_server
    printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/fonts.conf"
    expect_one_line_failure "no font" '^Combat Vorrhal: cannot open a window: no font' \
        env DISPLAY="$display" FONTCONFIG_FILE="$work/fonts.conf" \
        XDG_CACHE_HOME="$work/cache" "$probe"
}

case $case_name in
screen) case_screen ;;
windowed) case_windowed ;;
input) case_input ;;
repaint) case_repaint ;;
expose) case_expose ;;
close) case_close ;;
signal) case_signal ;;
no-display) case_no_display ;;
no-font) case_no_font ;;
*) fail "unknown case" ;;
esac

echo "$case_name: all checks passed"
