#!/usr/bin/env bash
# Faults of the environment a desktop may start the game in, end to end: each row starts the
# real program in a private X server (or a Wayland compositor inside one) the way the row says,
# plays a short fight where the row allows, and checks the exit status, standard error and, for
# the mode rows, the monitor's video mode before, while shown and after each way of ending.
# Every wait has a limit, so a program that hangs fails its row.
#   environment_test.sh ROW PROGRAM BACKEND
# The rows, for every backend but where a line names the backends they run on (CMake registers
# one test per row and program from these lines, for the backend the build has):
# rows: stdout_closed stderr_closed all_closed stdout_full terminal_hangup no_glx depth_8
# rows: video_modes faster_mode second_screen
# rows (sdl2): wayland_only
# rows (raylib): unwatched
# unwatched: ARENA_NO_GLX_DISPLAY names the library (tests/window/no_glx_display.cpp) preloaded.
set -u
case_name=$1
program=$2
backend=$3
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

grep -Eq "^# rows( \((.* )?$backend( .*)?\))?:( .*)? $case_name( |\$)" "$0" ||
    fail "no row $case_name for the $backend backend"

# start STDIN STDOUT STDERR: the program on $display in the background, after the command words
# in the array launcher if any, its standard input, output and error each the file named or,
# named "closed", closed; its pid in $pid (the subshell becomes the program).
launcher=()
start() {
    (
        if [[ $1 == closed ]]; then exec <&-; else exec <"$1"; fi
        if [[ $2 == closed ]]; then exec >&-; else exec >"$2"; fi
        if [[ $3 == closed ]]; then exec 2>&-; else exec 2>"$3"; fi
        DISPLAY=$display exec "${launcher[@]}" "$program"
    ) &
    pid=$!
}

# expect_dev_null FD...: those descriptors of the program are open on /dev/null.
expect_dev_null() {
    local fd
    for fd in "$@"; do
        [[ $(readlink "/proc/$pid/fd/$fd") == /dev/null ]] ||
            fail "descriptor $fd is $(readlink "/proc/$pid/fd/$fd"), not /dev/null"
    done
}

# fight_and_escape: the menu, a held click on Play, the fight (it reads "0" and ends at the
# first turn menu), the black window after it, then Escape and a clean exit.
fight_and_escape() {
    e2e_wait_menu
    x11_held_click "$display" 960 540
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    x11_key "$display" Escape
    e2e_expect_clean_exit 5
}

# expect_one_line STATUS REGEX: the program, ended by now, exited with STATUS after writing one
# line matching REGEX (extended, whole line) on standard error.
expect_one_line() {
    [[ $X11_EXIT_STATUS == "$1" ]] || fail "exit status $X11_EXIT_STATUS, expected $1"
    [[ $(wc -l <"$work/stderr") == 1 ]] || fail "expected one line on standard error"
    grep -Eqx -- "$2" "$work/stderr" || fail "unexpected line on standard error"
}

# refused LINE: the program, started on $display, ends at once with status 1 and LINE.
refused() {
    start /dev/null "$work/stdout" "$work/stderr"
    x11_wait_exit "$pid" 10 || fail "still running 10 s after start"
    pid=
    expect_one_line 1 "$1"
}

# The current video mode of the screen's output, as xrandr shows it (name and rates).
current_mode() {
    DISPLAY=$display timeout 5 xrandr | grep -E '^ +[^ ]+ .*\*' | xargs
}

# modes_kept_by_each_ending MODELINE...: adds the modes (as xrandr --newmode takes them) to the
# screen, then for each way of ending checks that the mode before, while the menu is shown and
# after the end is the same. A signal is sent as a terminal or a session manager sends it.
modes_kept_by_each_ending() {
    local mode ending status before shown after
    x11_require xrandr || fail "missing tool"
    for mode in "$@"; do
        # shellcheck disable=SC2086 # a modeline is several words
        DISPLAY=$display xrandr --newmode $mode || fail "xrandr --newmode $mode"
        DISPLAY=$display xrandr --addmode screen "${mode%% *}" || fail "xrandr --addmode"
    done
    for ending in escape INT TERM HUP KILL; do
        before=$(current_mode)
        # Jobs of a script start with SIGINT ignored; a program started from a terminal has it.
        # shellcheck disable=SC2034,SC2054 # read by start; env takes a list with commas
        launcher=(env --default-signal=INT,TERM,HUP)
        start /dev/null "$work/stdout" "$work/stderr"
        x11_wait_window "$display" "Combat Vorrhal" 10 >/dev/null ||
            fail "$ending: no window titled Combat Vorrhal"
        # The menu laid out on the whole monitor, its far corner black.
        x11_wait_pixels "$display" "$work/menu.ppm" 5 "${menu_pixels[@]}" ||
            fail "$ending: no menu on the whole monitor; mode '$before' before, '$(current_mode)' now"
        shown=$(current_mode)
        if [[ $ending == escape ]]; then
            x11_key "$display" Escape
            status=0
        else
            kill "-$ending" "$pid"
            status=$((128 + $(kill -l "$ending")))
        fi
        x11_wait_exit "$pid" 5 || fail "$ending: still running 5 s later"
        pid=
        [[ $X11_EXIT_STATUS == "$status" ]] ||
            fail "$ending: exit status $X11_EXIT_STATUS, expected $status"
        after=$(current_mode)
        [[ $shown == "$before" && $after == "$before" ]] ||
            fail "$ending: mode '$before' before, '$shown' while shown, '$after' after"
    done
}

printf '0\n' >"$work/input"
case $case_name in
stdout_closed)
    e2e_start_xvfb
    start "$work/input" closed "$work/stderr"
    e2e_wait_menu
    expect_dev_null 1
    fight_and_escape
    ;;
stderr_closed)
    e2e_start_xvfb
    start "$work/input" "$work/stdout" closed
    e2e_wait_menu
    expect_dev_null 2
    fight_and_escape
    grep -qx '3\. Escape' "$work/stdout" || fail "no turn menu on standard output"
    ;;
all_closed)
    e2e_start_xvfb
    start closed closed closed
    e2e_wait_menu
    expect_dev_null 0 1 2
    fight_and_escape # no input: the fight ends at its first read
    ;;
stdout_full)
    # What is typed ahead must not be played in the dark.
    e2e_start_xvfb
    mkfifo "$work/stdin"
    exec 4<>"$work/stdin"
    printf '1\n1\n1\n' >&4
    start "$work/stdin" /dev/full "$work/stderr"
    e2e_wait_menu
    x11_held_click "$display" 960 540
    x11_wait_exit "$pid" 5 || fail "still running 5 s after Play with standard output full"
    pid=
    expect_one_line 1 "Combat Vorrhal: cannot write to standard output: No space left on device"
    ;;
terminal_hangup)
    # The game in a terminal that is then closed, its hangup signal ignored (as under nohup
    # with the terminal kept): reads meet the end, writes fail with EIO.
    x11_require script || fail "missing tool"
    e2e_start_xvfb
    mkfifo "$work/keys"
    exec 4<>"$work/keys"
    printf -v run 'trap "" HUP; DISPLAY=%q %q 2>%q; echo $? >%q' "$display" "$program" \
        "$work/stderr" "$work/status"
    SHELL=/bin/sh script -q -c "$run" /dev/null <"$work/keys" >"$work/terminal" 2>&1 &
    terminal=$!
    e2e_wait_menu
    shell=$(ps -o pid= --ppid "$terminal" | xargs)
    pid=$(ps -o pid= --ppid "$shell" | xargs) # the game, killed by the clean-up if it hangs
    [[ -n $pid ]] || fail "the game is not running under the terminal"
    kill -KILL "$terminal" # the terminal's side of the pseudo-terminal closes
    wait "$terminal" 2>/dev/null
    x11_held_click "$display" 960 540
    x11_wait_line "$work/status" '^[0-9]+$' 5 || fail "still running 5 s after Play"
    X11_EXIT_STATUS=$(cat "$work/status")
    pid=
    expect_one_line 1 "Combat Vorrhal: cannot write to standard output: Input/output error"
    ;;
no_glx)
    x11_require Xvfb xdotool "$X11_SHOT" || fail "missing tool"
    display=$(x11_start_xvfb "$work" 1920x1080x24 -extension GLX) || fail "no X server"
    if [[ $backend == raylib ]]; then
        refused "Combat Vorrhal: cannot open a window: no OpenGL on DISPLAY=$display \(the X server has no GLX extension\)"
    else
        start "$work/input" "$work/stdout" "$work/stderr"
        fight_and_escape # the SDL2 layer draws without OpenGL
    fi
    ;;
depth_8)
    x11_require Xvfb || fail "missing tool"
    display=$(x11_start_xvfb "$work" 1920x1080x8) || fail "no X server"
    if [[ $backend == raylib ]]; then
        refused "Combat Vorrhal: cannot open a window: no OpenGL on DISPLAY=$display \(the X server has no GLX extension\)"
    else
        refused "Combat Vorrhal: cannot open a window: .+"
    fi
    ;;
video_modes)
    # A monitor with smaller modes too, such as raylib's full screen used to pick for 300x233.
    e2e_start_xvfb
    modes_kept_by_each_ending \
        "1280x720_60 74.50 1280 1344 1472 1664 720 723 728 748 -hsync +vsync" \
        "800x600_60 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync" \
        "640x480_60 23.75 640 664 720 800 480 483 487 500 -hsync +vsync"
    ;;
faster_mode)
    # A mode of the monitor's own size with a higher refresh rate than the current one (Xvfb's
    # own mode has none), which raylib's full screen would take.
    e2e_start_xvfb
    modes_kept_by_each_ending \
        "1920x1080_60 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync"
    ;;
wayland_only)
    # A Wayland session without X: weston draws its output into a window of the private X
    # server, where the test looks and clicks; the program itself sees Wayland only.
    x11_require weston || fail "missing tool"
    e2e_start_xvfb
    mkdir -m 700 "$work/runtime"
    XDG_RUNTIME_DIR=$work/runtime DISPLAY=$display weston --backend=x11-backend.so \
        --use-pixman --width=1920 --height=1080 --shell=kiosk-shell.so --socket=arena \
        --no-config --idle-time=0 >"$work/weston.log" 2>&1 </dev/null &
    fail_logs+=("$work/weston.log")
    x11_wait_for 10 test -S "$work/runtime/arena" || fail "weston did not start"
    mkfifo "$work/stdin"
    exec 4<>"$work/stdin"
    # In sanitizer builds: SDL's Wayland driver, libdecor and Mesa's EGL, which SDL unloads
    # before the leak check can name it, keep allocations until exit; the X11 rows and suites
    # check the game's own.
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=arena \
        LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0" "$program" \
        <"$work/stdin" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    x11_wait_pixels "$display" "$work/menu.ppm" 10 "${menu_pixels[@]}" ||
        fail "menu not shown through weston"
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    type_line 0
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    x11_key "$display" Escape
    e2e_expect_clean_exit 5
    ;;
second_screen)
    # DISPLAY names screen 1 of a server with two; screen 0 is smaller, so a window on the
    # wrong screen shows as the wrong layout too.
    x11_require Xvfb xdotool "$X11_SHOT" xwininfo || fail "missing tool"
    server=$(x11_start_xvfb "$work" 1024x768x24 -screen 1 1920x1080x24) || fail "no X server"
    display=$server.1
    start "$work/input" "$work/stdout" "$work/stderr"
    e2e_wait_menu
    DISPLAY=$server.0 xwininfo -root -children | grep -q '"Combat Vorrhal"' &&
        fail "the window opened on screen 0"
    DISPLAY=$display timeout 5 xdotool mousemove --screen 1 960 540 mousedown 1 sleep 0.1 \
        mouseup 1
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    x11_key "$display" Escape
    e2e_expect_clean_exit 5
    ;;
unwatched)
    # No GLX display current, as where raylib's GLFW made its context with EGL: the layer cannot
    # watch raylib's connection, and one line says so. The menu still answers a held click, and
    # the fight's reads still tend the window: Escape in it ends the game at once.
    [[ -f ${ARENA_NO_GLX_DISPLAY:-} ]] || fail "no library in ARENA_NO_GLX_DISPLAY"
    e2e_start_xvfb
    mkfifo "$work/stdin"
    exec 4<>"$work/stdin"
    launcher=(env "LD_PRELOAD=$ARENA_NO_GLX_DISPLAY")
    if [[ -n ${ARENA_EMULATOR-} ]]; then
        # Through qemu-user the preload is the program's alone (QEMU_SET_ENV): the wrapper that
        # starts it, and qemu, are of this machine's architecture, and its loader would refuse
        # the library on standard error.
        launcher=(env "QEMU_SET_ENV=LD_PRELOAD=$ARENA_NO_GLX_DISPLAY")
    fi
    start "$work/stdin" "$work/stdout" "$work/stderr"
    e2e_wait_menu
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after a held click on Play"
    x11_key "$display" Escape
    x11_wait_exit "$pid" 5 || fail "still running 5 s after Escape during the fight"
    pid=
    expect_one_line 0 "Combat Vorrhal: cannot watch the window's connection to the display \(no GLX context is current\): a click shorter than a frame may be lost, and the fight's window is not drawn again when uncovered"
    ;;
*) fail "unknown row" ;;
esac
echo "ok: $name $case_name ($backend)"
