# shellcheck shell=bash
# The one library of the test and benchmark scripts, most of which run a program in a private X
# server and look at its pixels. Source it first thing; it gives the script:
# - $work, a fresh work directory, and one clean-up on exit (x11_clean_up, the EXIT trap) that
#   ends what the script started and removes $work. A script that needs more registers its own
#   steps with on_exit; it sets no trap of its own.
# - fail and skip, the ends of a test that did not pass.
# - $display, $pid: the X server and the program under test, once the script has started them.
# - $ping_probe, the script's path to tests/window/ping_probe where it has one (set it before
#   sourcing), for e2e_expect_running.
# The x11_ functions talk to the display given as their first argument, not to $DISPLAY; the
# e2e_ functions and the game's own pieces (at the end) work on $work and $display and fail the
# test themselves. Every wait has a bound, so a broken program fails a test instead of hanging it.

# In sanitizer builds, leave out what libdbus (loaded by SDL) keeps until exit, and do not print
# that anything was left out: the programs' standard error is part of what the tests check.
X11_HELPERS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$X11_HELPERS_DIR/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS

work=$(mktemp -d)
display=
pid=
ping_probe=${ping_probe:-}
# The screenshot tool (tests/window/x11_shot), which CMake gives each test and benchmark, and the
# quick click (tests/window/x11_click), which it gives each test.
X11_SHOT=${X11_SHOT:-x11_shot}
X11_CLICK=${X11_CLICK:-x11_click}
# More files fail shows when not empty, after the program's standard output and error.
fail_logs=()
x11_exit_steps=()
trap x11_clean_up EXIT

# fail MESSAGE...: the test failed: "FAIL (PROGRAM CASE): MESSAGE" on standard error, PROGRAM
# and CASE being $name and $case_name where the script sets them (else the script's name), then
# each of $work/stdout (its first 20000 bytes), $work/stderr and the fail_logs that is not
# empty; exits 1.
fail() {
    local log
    echo "FAIL (${name:-$(basename "$0" .sh)}${case_name:+ $case_name}): $*" >&2
    for log in "$work/stdout" "$work/stderr" "${fail_logs[@]}"; do
        [[ -s $log ]] || continue
        echo "--- ${log#"$work"/}:" >&2
        if [[ $log == "$work/stdout" ]]; then
            head -c 20000 "$log" >&2
        else
            cat "$log" >&2
        fi
    done
    exit 1
}

# skip REASON...: the test does not apply here: says why and exits 77, which CTest counts as
# skipped.
skip() {
    echo "skipped: $*"
    exit 77
}

# on_exit COMMAND [ARGUMENT...]: one more step of the clean-up, run before its own (the display
# and $work are still there), in the order given. The script's exit status is then in
# X11_SCRIPT_STATUS.
on_exit() {
    x11_exit_steps+=("$#" "$@")
}

# x11_clean_up: the EXIT trap. Runs the on_exit steps; kills the program ($pid) and every
# background job of the script still running; stops the window manager and its session bus
# (x11_start_wm) and the X server (x11_start_xvfb) started in $work; closes the program's input
# (descriptor 4); removes $work.
x11_clean_up() {
    # shellcheck disable=SC2034 # for the steps
    X11_SCRIPT_STATUS=$?
    local i n job
    for ((i = 0; i < ${#x11_exit_steps[@]}; i += n + 1)); do
        n=${x11_exit_steps[i]}
        "${x11_exit_steps[@]:i+1:n}"
    done
    # Quietly: no "Killed" line for what is killed here.
    {
        [[ -n $pid ]] && kill -9 "$pid"
        wl_stop
        x11_stop_wm "$work"
        # What a script starts in the background (programs, terminals, watchers) is a job.
        for job in $(jobs -pr); do
            kill -9 "$job"
        done
        wait
        exec 4>&-
        x11_stop_xvfb "$work"
    } 2>/dev/null
    rm -rf "$work"
}

# x11_emulated PROGRAM: the path to run PROGRAM by: PROGRAM itself, or where the tests run the
# build's programs through an emulator (ARENA_EMULATOR, set by CMake on a cross build), a
# wrapper of the same name in $work that starts it through the emulator. For the programs a
# script builds or installs itself; CMake gives the build's own as wrappers already.
x11_emulated() {
    local dir
    if [[ -z ${ARENA_EMULATOR-} ]]; then
        echo "$1"
        return 0
    fi
    dir=$(mktemp -d "$work/emulated.XXXXXX") || return 1
    printf '#!/bin/sh\nexec %s %q "$@"\n' "$ARENA_EMULATOR" "$(realpath -- "$1")" >"$dir/${1##*/}" &&
        chmod 755 "$dir" "$dir/${1##*/}" && echo "$dir/${1##*/}"
}

# x11_machine FILE: the machine an ELF file (program, library, object) is for, as readelf names
# it ("Advanced Micro Devices X86-64", "AArch64").
x11_machine() { readelf -h "$1" 2>/dev/null | sed -n 's/^ *Machine: *//p'; }

# x11_require TOOL...: true if every TOOL is on PATH; else names the first missing one on
# standard error and returns 1 (the script then fails or skips).
x11_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "missing tool: $tool" >&2
            return 1
        fi
    done
}

# x11_alive PID: true while the process runs. A server started in $(...) is no child of this
# shell; once it ends it may stay a zombie until some other process reaps it.
x11_alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# x11_gone PID: true once the process has ended.
x11_gone() { ! x11_alive "$1"; }

# x11_wait_for [-every MS] SECONDS COMMAND...: runs COMMAND every MS milliseconds (100 unless
# told) until it succeeds; 1 if it never did in SECONDS' worth of tries (the time COMMAND itself
# takes comes on top).
x11_wait_for() {
    local every=100 tries pause i
    if [[ $1 == -every ]]; then
        every=$2
        shift 2
    fi
    tries=$(($1 * 1000 / every))
    printf -v pause '%d.%03d' $((every / 1000)) $((every % 1000))
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep "$pause"
    done
    return 1
}

# x11_up_or_gone PID_FILE COMMAND...: true once COMMAND succeeds, or once the process whose pid
# is in PID_FILE has ended (a server that could not start: no use waiting for it).
x11_up_or_gone() { "${@:2}" || x11_gone "$(cat "$1")"; }

# x11_start_xvfb WORKDIR [SCREEN [XVFB_ARGUMENT...]]: starts Xvfb on a free display (SCREEN
# defaults to 1920x1080x24; more arguments go to Xvfb, such as "-screen 1 1280x720x24") and
# prints its name, e.g. ":3". Safe in $(...): Xvfb's own output goes to WORKDIR/xvfb.log and its
# pid to WORKDIR/xvfb.pid, for x11_stop_xvfb.
x11_start_xvfb() {
    local dir=$1 screen=${2:-1920x1080x24}
    shift $(($# < 2 ? $# : 2))
    : >"$dir/xvfb.display"
    # -displayfd picks a free display and writes its number once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp -noreset \
        3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    x11_wait_for 10 x11_up_or_gone "$dir/xvfb.pid" grep -qx '[0-9][0-9]*' "$dir/xvfb.display"
    if grep -qx '[0-9][0-9]*' "$dir/xvfb.display"; then
        echo ":$(cat "$dir/xvfb.display")"
        return 0
    fi
    echo "Xvfb did not start; its log:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
}

# x11_stop_xvfb WORKDIR: stops the Xvfb that x11_start_xvfb started there (for a trap).
x11_stop_xvfb() {
    local pid_file=$1/xvfb.pid server
    [[ -s $pid_file ]] || return 0
    server=$(cat "$pid_file")
    kill "$server" 2>/dev/null
    x11_wait_for 2 x11_gone "$server" || kill -9 "$server" 2>/dev/null
    rm -f "$pid_file"
    return 0
}

# x11_unused_display: prints the name of a display that no X server serves, e.g. ":87".
x11_unused_display() {
    local n
    for ((n = 87; n < 200; n++)); do
        if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
            echo ":$n"
            return 0
        fi
    done
    return 1
}

# x11_wait_window DISPLAY NAME [SECONDS]: waits for a visible window whose whole name is NAME
# (a regular expression) and prints its id. A search that meets a window going away under it
# (a window manager's own come and go) gives up, so it is asked again until the time is over.
x11_wait_window() { x11_wait_for "${3:-10}" x11_find_window "$1" "$2"; }

# x11_find_window DISPLAY NAME: prints the id of a visible window whose whole name is NAME, if
# there is one, and is true then.
x11_find_window() {
    DISPLAY=$1 timeout 5 xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1 |
        grep .
}

# x11_wait_line FILE REGEX [SECONDS [COUNT]]: waits until COUNT lines of FILE (1 unless told)
# match the extended REGEX.
x11_wait_line() { x11_wait_for -every 50 "${3:-5}" x11_has_lines "$1" "$2" "${4:-1}"; }

# x11_has_lines FILE REGEX COUNT: at least COUNT lines of FILE match the extended REGEX.
x11_has_lines() {
    local n
    n=$(grep -sEc -- "$2" "$1")
    ((${n:-0} >= $3))
}

# x11_wait_end FILE TEXT [SECONDS]: waits until FILE ends with TEXT, byte for byte, newlines
# included. A program that writes a prompt line by line and then reads has written all it will
# before its read once FILE ends with the prompt's last line: a line alone may be followed by
# more of the prompt, written later.
x11_wait_end() { x11_wait_for -every 50 "${3:-5}" x11_ends_with "$1" "$2"; }

# x11_ends_with FILE TEXT: FILE ends with TEXT.
x11_ends_with() {
    local size
    size=$(printf '%s' "$2" | wc -c)
    cmp -s <(tail -c "$size" "$1" 2>/dev/null) <(printf '%s' "$2")
}

# x11_wait_exit PID [SECONDS]: waits for PID, a background job of this shell, to end and puts
# its exit status in X11_EXIT_STATUS; kills it and returns 1 if it still runs after SECONDS.
# Call it directly, not in $(...): a subshell cannot collect its parent's job.
x11_wait_exit() {
    local job=$1
    X11_EXIT_STATUS=
    if [[ $BASHPID != "$$" ]]; then
        # shellcheck disable=SC2016 # a literal $(...)
        echo 'x11_wait_exit: call it directly, not in $(...); the status is then in X11_EXIT_STATUS' >&2
        return 2
    fi
    if ! x11_wait_for -every 50 "${2:-5}" x11_gone "$job"; then
        kill -9 "$job" 2>/dev/null
        wait "$job" 2>/dev/null
        return 1
    fi
    wait "$job"
    # shellcheck disable=SC2034 # the caller's result
    X11_EXIT_STATUS=$?
}

# x11_screenshot DISPLAY OUT.ppm [WINDOW]: the whole screen, or that window alone (under a
# compositing manager: what its program drew, whatever the screen shows), as a binary PPM (P6, 8
# bits a channel).
x11_screenshot() {
    DISPLAY=$1 timeout 10 "$X11_SHOT" take "$2" ${3:+"$3"}
}

# x11_pixel FILE.ppm X Y: prints the colour of one pixel as "R G B".
x11_pixel() { "$X11_SHOT" pixel "$@"; }

# x11_wait_pixels DISPLAY OUT.ppm SECONDS "X Y R G B"...: takes screenshots until every listed
# pixel has its colour; the last screenshot stays in OUT.ppm either way.
x11_wait_pixels() { x11_wait_for -every 200 "$3" x11_shows "$1" "$2" "${@:4}"; }

# x11_shows DISPLAY OUT.ppm "X Y R G B"...: takes a screenshot into OUT.ppm; true if every
# listed pixel has its colour.
x11_shows() { x11_screenshot "$1" "$2" && x11_has_pixels "$2" "${@:3}"; }

# x11_has_pixels FILE.ppm "X Y R G B"...: every listed pixel of FILE has its colour.
x11_has_pixels() { "$X11_SHOT" has "$@"; }

# x11_ink_box FILE.ppm X Y W H: within that region, the bounding box of the pixels whose colour
# differs from the region's top-left pixel, as "LEFT TOP RIGHT BOTTOM" (inclusive, in screen
# pixels), or "none".
x11_ink_box() { "$X11_SHOT" ink-box "$@"; }

# x11_held_click DISPLAY X Y [BUTTON] [SECONDS]: moves the pointer there and holds the button
# (1 left, 2 middle, 3 right; default 1) down for SECONDS (default 0.1), as a person clicks.
x11_held_click() {
    DISPLAY=$1 timeout 5 xdotool mousemove "$2" "$3" mousedown "${4:-1}" sleep "${5:-0.1}" \
        mouseup "${4:-1}"
}

# x11_quick_click DISPLAY X Y [BUTTON]: a click shorter than any frame: its press and release
# reach the window under the pointer together, in one write of the server (x11_click), so that
# its program reads them in one poll.
x11_quick_click() {
    DISPLAY=$1 timeout 5 "$X11_CLICK" "$2" "$3" ${4:+"$4"}
}

# x11_key DISPLAY KEY: presses and releases KEY (an X key name such as Escape or Return) in the
# window under the pointer (Xvfb has no window manager to give a window the focus).
x11_key() {
    DISPLAY=$1 timeout 5 xdotool key "$2"
}

# x11_start_program WORKDIR DISPLAY PROGRAM [ARGS...]: starts PROGRAM on DISPLAY in the
# background, its standard output and error in WORKDIR/stdout and WORKDIR/stderr, its standard
# input the fifo WORKDIR/stdin, held open on descriptor 4 so that the program waits for what the
# caller types (type_line). Call it directly, not in $(...); the pid is in $pid.
x11_start_program() {
    local dir=$1 display=$2
    shift 2
    mkfifo "$dir/stdin" || return 1
    exec 4<>"$dir/stdin"
    # The program does not hold descriptor 4 itself: closing it (exec 4>&-) is the end of the
    # program's input once it has read what was typed.
    DISPLAY=$display "$@" <"$dir/stdin" 4>&- >"$dir/stdout" 2>"$dir/stderr" &
    pid=$!
}

# type_line LINE: types LINE and a newline on the input of the program x11_start_program started.
type_line() { printf '%s\n' "$1" >&4; }

# x11_start_session_bus WORKDIR DISPLAY: starts a D-Bus session bus of its own for a window
# manager on DISPLAY and what it starts, with the user's settings, caches and runtime files under
# WORKDIR/session: a desktop's own settings are neither read nor changed. Prints the variables
# to give those programs, one a line; the bus's pid goes to WORKDIR/bus.pid (x11_stop_wm stops
# it; what the bus starts for its clients, such as xfconfd or kglobalaccel5, ends with it).
x11_start_session_bus() {
    local dir=$1 home=$1/session address
    x11_require dbus-daemon || return 1
    mkdir -p "$home/config" "$home/cache" "$home/data" "$home/runtime" &&
        chmod 700 "$home/runtime" || return 1
    # What the bus starts runs on the display too (kwin waits 3 s for a kglobalaccel5 that
    # cannot open it), through X even from a Wayland session, and without the accessibility bus.
    local -a variables=("DISPLAY=$2" "XDG_CONFIG_HOME=$home/config" "XDG_CACHE_HOME=$home/cache"
        "XDG_DATA_HOME=$home/data" "XDG_RUNTIME_DIR=$home/runtime" QT_QPA_PLATFORM=xcb
        NO_AT_BRIDGE=1)
    : >"$dir/bus.address"
    env -u WAYLAND_DISPLAY "${variables[@]}" dbus-daemon --session --nofork --print-address=3 \
        3>"$dir/bus.address" >"$dir/bus.log" 2>&1 </dev/null &
    echo $! >"$dir/bus.pid"
    x11_wait_for -every 50 5 x11_up_or_gone "$dir/bus.pid" grep -q '^unix:' "$dir/bus.address"
    address=$(head -n 1 "$dir/bus.address")
    if [[ $address == unix:* ]]; then
        printf '%s\n' "${variables[@]}" "DBUS_SESSION_BUS_ADDRESS=$address"
        return 0
    fi
    echo "no session bus; its log:" >&2
    cat "$dir/bus.log" >&2
    return 1
}

# x11_start_wm WORKDIR DISPLAY WM: starts a window manager on DISPLAY and waits until it manages
# the screen, that is until it names its check window on the root as EWMH says. WM is openbox,
# metacity, kwin (KDE's kwin_x11), kwin-composite (kwin_x11 as a desktop runs it), xfwm4 (Xfce's)
# mutter (GNOME's), i3 (a tiling one, with a configuration of its own, WORKDIR/i3.config: no
# bar, no wizard, its command socket under WORKDIR) or twm (one without EWMH, which keeps a title
# bar on every window and names no check window: waited for until it redirects the root's
# windows; its configuration WORKDIR/twmrc, Debian's own, places windows at once, with the font
# every X server has); kwin, kwin-composite, xfwm4 and mutter run on
# a session bus of their own (x11_start_session_bus), kwin and xfwm4 without compositing,
# kwin-composite and mutter compositing (with OpenGL, in software without a GPU), kwin-composite
# once its compositor says it is active. Its pid goes to WORKDIR/wm.pid (for x11_stop_wm), its
# output to WORKDIR/wm.log.
x11_start_wm() {
    local dir=$1 display=$2 wm=$3
    local -a command session=()
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    metacity) command=(metacity --sm-disable) ;;
    kwin) command=(kwin_x11 --replace) && session=(KWIN_COMPOSE=N) ;;
    kwin-composite) command=(kwin_x11 --replace) ;;
    xfwm4) command=(xfwm4 --replace --compositor=off --sm-client-disable) ;;
    mutter) command=(mutter --x11 --replace --sm-disable) ;;
    i3)
        # Given a configuration, i3 neither asks to write one nor starts a bar.
        printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$dir/i3.config" &&
            mkdir -m 700 "$dir/i3-runtime" || return 1
        command=(i3 -c "$dir/i3.config") && session=(XDG_RUNTIME_DIR="$dir/i3-runtime")
        ;;
    twm)
        # Debian's own, with the one font every X server has (twm ends without its fonts), and
        # RandomPlacement: twm's own placement waits for the player to place each new window.
        sed -E 's/"-adobe-[^"]*"/"fixed"/' /etc/X11/twm/system.twmrc >"$dir/twmrc" &&
            echo RandomPlacement >>"$dir/twmrc" || return 1
        command=(twm -f "$dir/twmrc")
        ;;
    *) echo "x11_start_wm: unknown window manager '$wm'" >&2 && return 1 ;;
    esac
    x11_require "${command[0]}" || return 1
    if [[ $wm == kwin-composite ]]; then
        x11_require dbus-send || return 1
    fi
    case $wm in
    kwin | kwin-composite | xfwm4 | mutter)
        local variables
        variables=$(x11_start_session_bus "$dir" "$display") || return 1
        mapfile -t -O ${#session[@]} session <<<"$variables"
        session=(-u WAYLAND_DISPLAY "${session[@]}")
        ;;
    esac
    env "${session[@]}" DISPLAY="$display" "${command[@]}" >"$dir/wm.log" 2>&1 </dev/null &
    echo $! >"$dir/wm.pid"
    local running=x11_wm_running
    [[ $wm == twm ]] && running=x11_root_redirected
    x11_wait_for 10 x11_up_or_gone "$dir/wm.pid" "$running" "$display"
    if "$running" "$display"; then
        [[ $wm != kwin-composite ]] && return 0
        x11_wait_for 10 x11_up_or_gone "$dir/wm.pid" x11_kwin_compositing "$dir" && return 0
        echo "kwin_x11 runs but does not composite; its log:" >&2
    else
        echo "$wm did not start; its log:" >&2
    fi
    cat "$dir/wm.log" >&2
    return 1
}

# x11_kwin_compositing WORKDIR: the kwin_x11 that x11_start_wm started there says, on its session
# bus, that its compositor is active.
x11_kwin_compositing() {
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$1/bus.address") timeout 5 dbus-send --session \
        --print-reply --dest=org.kde.KWin /Compositor org.freedesktop.DBus.Properties.Get \
        string:org.kde.kwin.Compositing string:active 2>/dev/null | grep -q 'boolean true'
}

# x11_wm_running DISPLAY: a window manager manages the screen: it names its check window on the
# root, as EWMH says.
x11_wm_running() {
    DISPLAY=$1 timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# x11_managed_windows DISPLAY [RUNNER...]: the named top-level windows of DISPLAY that a window
# manager has mapped and manages (WM_STATE Normal, which it sets as it maps one), "WINDOW NAME" a
# line; xwininfo and xprop run through RUNNER where one is given (a session's user, environment
# or namespaces).
x11_managed_windows() {
    local display=$1 window name
    shift
    while read -r window name; do
        "$@" xprop -display "$display" -id "$window" WM_STATE 2>/dev/null |
            grep -q 'window state: Normal' && echo "$window $name"
    done < <("$@" xwininfo -display "$display" -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) "\([^"]*\)": .*/\1 \2/p')
    return 0
}

# x11_root_redirected DISPLAY: a client redirects the root's windows to itself, as a window
# manager does, EWMH or not.
x11_root_redirected() {
    DISPLAY=$1 timeout 5 xwininfo -root -events 2>/dev/null | grep -qw SubstructureRedirect
}

# x11_stop_wm WORKDIR: stops the window manager that x11_start_wm started there, and its
# session bus if it has one, and waits until what they started (such as xfconfd, which writes
# its settings as it ends, or mutter's frames client) has ended too: after that, nothing writes
# under WORKDIR/session any more.
x11_stop_wm() {
    local pid_file process bus=0
    [[ -s $1/bus.pid ]] && bus=1
    for pid_file in "$1/wm.pid" "$1/bus.pid"; do
        [[ -s $pid_file ]] || continue
        kill "$(cat "$pid_file")" 2>/dev/null
        rm -f "$pid_file"
    done
    ((bus)) || return 0
    for process in $(x11_session_processes "$1"); do
        kill "$process" 2>/dev/null
    done
    x11_wait_for 2 x11_session_ended "$1" && return 0
    for process in $(x11_session_processes "$1"); do
        kill -9 "$process" 2>/dev/null
    done
    return 0
}

# x11_session_processes WORKDIR: the pids of the processes that run with the settings of the
# session bus x11_start_session_bus started there, one a line.
x11_session_processes() { x11_runtime_processes "$1/session/runtime"; }

# x11_runtime_processes DIR: the pids of the processes whose XDG_RUNTIME_DIR is DIR, one a line.
x11_runtime_processes() {
    local process variables
    for process in /proc/[0-9]*; do
        mapfile -d '' variables 2>/dev/null <"$process/environ" || continue
        [[ " ${variables[*]} " == *" XDG_RUNTIME_DIR=$1 "* ]] && echo "${process#/proc/}"
    done
    return 0
}

# x11_wm_processes WORKDIR: the pids of the window manager that x11_start_wm started there and
# of every process of its session (x11_session_processes), one a line, each once.
x11_wm_processes() {
    {
        [[ -s $1/wm.pid ]] && cat "$1/wm.pid"
        [[ -s $1/bus.pid ]] && x11_session_processes "$1"
    } | sort -un
}

# x11_session_ended WORKDIR: true once no process runs with that session's settings.
x11_session_ended() { [[ -z $(x11_session_processes "$1") ]]; }

# x11_display_processes DISPLAY PATTERN: the pids of the processes whose command line matches
# PATTERN (as pgrep -f reads it) and that run on DISPLAY (or one of its screens, as xfwm4 names
# it to what it starts), one a line: a process of the same name on another test's display is
# left out, and so is one in other mount or network namespaces, where the same name is another
# server's (as for the tiling test's sway, whose Xwayland takes :0 in namespaces of its own).
x11_display_processes() {
    local process
    for process in $(pgrep -f -- "$2"); do
        [[ $(readlink "/proc/$process/ns/mnt") == $(readlink /proc/self/ns/mnt) &&
            $(readlink "/proc/$process/ns/net") == $(readlink /proc/self/ns/net) ]] || continue
        tr '\0' '\n' <"/proc/$process/environ" 2>/dev/null |
            grep -qxE "DISPLAY=$1(\.[0-9]+)?" && echo "$process"
    done
    return 0
}

# x11_wm_prompt WM: a pgrep -f pattern for the program the window manager runs to offer to kill
# a window that does not answer its pings (nothing for one that asks in its own windows).
x11_wm_prompt() {
    case $1 in
    kwin) echo '/kwin_killer_helper( |$)' ;;
    xfwm4) echo '/xfwm4/helper-dialog( |$)' ;;
    esac
}

# x11_watch_prompts DISPLAY WM OUT SECONDS: for SECONDS or until killed, writes to OUT the
# command line of every kill prompt (x11_wm_prompt) that runs on DISPLAY. Run it in the background.
x11_watch_prompts() {
    local display=$1 pattern out=$3 limit=$(($4 * 10)) i process
    pattern=$(x11_wm_prompt "$2")
    : >"$out"
    [[ -n $pattern ]] || return 0
    for ((i = 0; i < limit; i++)); do
        for process in $(x11_display_processes "$display" "$pattern"); do
            grep -q "^$process " "$out" ||
                echo "$process $(tr '\0' ' ' <"/proc/$process/cmdline" 2>/dev/null)" >>"$out"
        done
        sleep 0.1
    done
}

# x11_active_window DISPLAY: the window the window manager says has the focus, as a decimal id
# (what xdotool prints), or nothing.
x11_active_window() {
    local id
    id=$(DISPLAY=$1 timeout 5 xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null |
        sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
    [[ -n $id ]] && echo $((id))
}

# x11_window_state DISPLAY WINDOW: the ICCCM state of a managed window: Normal, Iconic or
# Withdrawn (nothing when it has none).
x11_window_state() {
    DISPLAY=$1 timeout 5 xprop -id "$2" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}

# x11_window_in_state DISPLAY WINDOW STATE: true if the window's ICCCM state is STATE.
x11_window_in_state() { [[ $(x11_window_state "$1" "$2") == "$3" ]]; }

# x11_window_pid DISPLAY WINDOW: the process that owns a window, from its _NET_WM_PID.
x11_window_pid() {
    DISPLAY=$1 timeout 5 xprop -id "$2" -notype _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'
}

# x11_wait_input_taken [SECONDS]: waits until the program started by x11_start_program has
# read everything typed on descriptor 4, that is until its fifo holds no byte; 2 if the fifo
# cannot be asked.
x11_wait_input_taken() {
    perl -e 'require "sys/ioctl.ph";
        for (1 .. $ARGV[0] * 50) {
            my $left = pack("i", 0);
            ioctl(STDIN, FIONREAD(), $left) or exit 2;
            exit 0 if unpack("i", $left) == 0;
            select(undef, undef, undef, 0.02);
        }
        exit 1' "${1:-5}" <&4
}

# The game end to end: the programs arena and arena_basic on $display, their files in $work.
# Scripts set name (the program's file name) and case_name for fail.

# e2e_start_xvfb: the X server at 1920 by 1080, in $display.
e2e_start_xvfb() {
    x11_require Xvfb xdotool "$X11_SHOT" || fail "missing tool"
    display=$(x11_start_xvfb "$work") || fail "no X server"
}

# Inside each menu button but clear of its label, between the buttons, and far corners.
menu_pixels=("850 480 0 121 241" "905 620 130 130 130" "905 730 230 41 55"
    "960 611 0 0 0" "5 5 0 0 0" "1914 1074 0 0 0" "1100 540 0 0 0")
# arena's combat interface: the corner square, the health bar's frame and its full red fill,
# black around it where the menu was.
# shellcheck disable=SC2034 # for the scripts
bar_pixels=("25 25 253 249 0" "1034 540 255 255 255" "895 540 230 41 55" "960 300 0 0 0"
    "850 480 0 0 0" "1100 620 0 0 0")
# The window after a fight: black where the buttons and the health bar were.
# shellcheck disable=SC2034 # for the scripts
black_pixels=("850 480 0 0 0" "905 730 0 0 0" "25 25 0 0 0" "895 540 0 0 0")

# e2e_start_program COMMAND...: starts the program (or a tool running it) on $display as
# x11_start_program does, so the fight waits for what the test types (type_line).
e2e_start_program() { x11_start_program "$work" "$display" "$@"; }

# e2e_wait_menu [SECONDS]: waits for the window titled "Combat Vorrhal" and its menu.
# shellcheck disable=SC2120 # most wait the usual time
e2e_wait_menu() {
    x11_wait_window "$display" "Combat Vorrhal" "${1:-10}" >/dev/null ||
        fail "no window titled Combat Vorrhal"
    x11_wait_pixels "$display" "$work/menu.ppm" "${1:-5}" "${menu_pixels[@]}" ||
        fail "menu not shown as expected (pixel in Play: $(x11_pixel "$work/menu.ppm" 850 480));" \
            "$(x11_window_report "$display" "Combat Vorrhal")"
}

# x11_window_report DISPLAY TITLE: one line on the window titled TITLE, for a failure's message:
# its pixel at (850, 480) in its own picture (under a compositing manager, what its program drew,
# whatever the screen shows), its geometry, map state and window manager states.
x11_window_report() {
    local window geometry
    window=$(DISPLAY=$1 timeout 5 xdotool search --name "^$2$" 2>/dev/null | head -n 1 | grep .) || {
        echo "no window titled $2"
        return
    }
    geometry=$(DISPLAY=$1 timeout 5 xwininfo -id "$window" 2>/dev/null |
        sed -n -e 's/^ *Absolute upper-left X: *//p' -e 's/^ *Absolute upper-left Y: *//p' \
            -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' -e 's/^ *Map State: *//p' | tr '\n' ' ')
    if x11_screenshot "$1" "$work/window.ppm" "$window" 2>/dev/null; then
        echo -n "the window's own pixel there: $(x11_pixel "$work/window.ppm" 850 480); "
    fi
    echo "x y width height map: ${geometry% }; WM_STATE $(x11_window_state "$1" "$window");" \
        "$(DISPLAY=$1 timeout 5 xprop -id "$window" -notype _NET_WM_STATE 2>/dev/null)"
}

# e2e_expect_clean_exit [SECONDS]: after a close request, the program ends with status 0 and
# nothing on standard error.
e2e_expect_clean_exit() {
    x11_wait_for -every 50 "${1:-5}" x11_gone "$pid" ||
        fail "still running ${1:-5} s after the close request; its threads:" \
            "$(x11_threads_report "$pid")"
    x11_wait_exit "$pid" 5 || fail "ended, but its status could not be read"
    pid=
    [[ $X11_EXIT_STATUS == 0 ]] || fail "exit status $X11_EXIT_STATUS"
    [[ ! -s $work/stderr ]] || fail "wrote to standard error"
}

# x11_threads_report PID: the process's threads, one a line, for a failure's message: each one's
# state, the kernel function it sleeps in and its system call (number and first arguments).
x11_threads_report() {
    local task stat
    for task in /proc/"$1"/task/*; do
        read -r stat 2>/dev/null <"$task/stat" || continue
        stat=${stat##*) }
        printf '\n  %s %s %s, syscall %s' "${task##*/}" "${stat%% *}" \
            "$(cat "$task/wchan" 2>/dev/null)" "$(cut -d' ' -f1-3 "$task/syscall" 2>/dev/null)"
    done
}

# e2e_expect_running WHAT [WINDOW]: the program has acted on every input its window (the one
# titled "Combat Vorrhal" unless given) was sent so far and is still running, as ping_probe (the
# script's $ping_probe) shows: two pings answered in turn.
# A window library answers pings as it reads its events, before the program acts on the others
# read with them; the second ping is sent after the first is answered, so it is read at a later
# poll, after the program has acted on everything that came before the first.
e2e_expect_running() {
    local window=${2:-} i
    if [[ -z $window ]]; then
        window=$(x11_find_window "$display" "Combat Vorrhal") || fail "$1: the window is gone"
    fi
    for i in 1 2; do
        DISPLAY=$display timeout 10 "$ping_probe" "$window" 5000 >/dev/null 2>"$work/ping.err" ||
            fail "$1: ping $i not answered: $(cat "$work/ping.err")"
    done
}

# e2e_waits_on_window: the program ($pid) sleeps in poll on two descriptors, standard input and
# its window library's connection to the display, as its fight does while it waits for the
# player: the window's events wake it at once, and nothing else does (without the connection it
# would poll standard input alone, at the menu's pace).
e2e_waits_on_window() {
    local call
    [[ -n $(x11_poll_numbers) ]] || skip "the numbers of poll and ppoll on $(uname -m) are not known here"
    x11_wait_for -every 50 5 e2e_polls_two "$pid" && return 0
    call=$(cut -d' ' -f1-3 "/proc/$pid/syscall" 2>/dev/null)
    fail "the fight does not wait on its window's connection (last system call seen: ${call:-none})"
}
# e2e_polls_two PID: PID is blocked in poll or ppoll with 2 descriptors.
e2e_polls_two() {
    local number count
    read -r number _ count _ <"/proc/$1/syscall" 2>/dev/null || return 1
    [[ " $(x11_poll_numbers) " == *" $number "* && $count == 0x2 ]]
}

# x11_poll_numbers: the numbers of poll and ppoll in /proc/PID/syscall, which names the call the
# kernel is running for the process: the kernel's own architecture's (uname -m), also for a
# program that qemu-user runs, where the process is qemu's and the calls are those qemu makes
# for the program (its ppoll on as many descriptors). Nothing for an architecture not known here.
x11_poll_numbers() {
    case $(uname -m) in
    x86_64) echo 7 271 ;;
    aarch64) echo 73 ;; # no poll: glibc polls with ppoll
    esac
}

# expected_transcript FILE: FILE as arena_basic prints it, or as arena does, which writes the
# hero's health before and after the arena's 5-health toll and then fights with 45 of 50.
expected_transcript() {
    if [[ $name == arena ]]; then
        printf '50/50\n45/50\n'
        sed 's#^Health: 50/50$#Health: 45/50#' "$1"
    else
        cat "$1"
    fi
}

# compare_transcript EXPECTED ACTUAL: line by line; a line of EXPECTED that starts with "~" is
# an extended regular expression (for what the enemies' random draws decide).
compare_transcript() {
    local n=0 want got
    local -a got_lines
    mapfile -t got_lines <"$2"
    while IFS= read -r want || [[ -n $want ]]; do
        got=${got_lines[n]-"<end of output>"}
        n=$((n + 1))
        if [[ $want == "~"* ]]; then
            [[ $got =~ ^${want:1}$ ]] || fail "line $n: '$got' does not match '${want:1}'"
        elif [[ $got != "$want" ]]; then
            fail "line $n: expected '$want', got '$got'"
        fi
    done <"$1"
    ((${#got_lines[@]} == n)) || fail "output has ${#got_lines[@]} lines, expected $n"
}

# Wayland sessions: a compositor without an X server of the script's own, on an output of
# 1920 by 1080 with no input device, the programs on its display (or on its Xwayland). sway
# refuses to run as root: as root every process of the session runs as the user nobody, so the
# session lives in a folder of its own that nobody can read ($wl_dir, beside $work).
wl_dir=
wl_runtime=
wl_compositor=
wl_x_display=
wl_x_before=
wl_x_auth=
wl_session=()
wl_program_env=()

# wl_start KIND: starts a compositor and waits until it takes clients: sway (headless, Xwayland
# off), sway-xwayland (Xwayland on), mutter-headless (a virtual monitor, no Xwayland),
# mutter-xwayland, kwin-xwayland (kwin_wayland on a virtual output, with Xwayland),
# labwc-xwayland (labwc headless, its output made 1920 by 1080 by wlr-randr, with Xwayland);
# mutter and kwin each on a session bus of its own. With Xwayland, waits for its display too (up to 30 s:
# kwin starts Xwayland at its first client). Sets wl_session (the command words that run a
# program as the session's user, in the session's environment and nothing else),
# wl_program_env (the variables that put a program on the session's display: WAYLAND_DISPLAY,
# and DISPLAY with Xwayland, so that SDL takes X11 as on a desktop), wl_compositor (its pid)
# and wl_x_display. Returns 1, saying why, when it cannot.
# Its output goes to $work/compositor.log. Copies of the programs the session runs go in
# $wl_dir (wl_copy).
wl_start() {
    local kind=$1 uid=65534 socket=wl-wayland-1 i
    local -a runner=() command=() variables
    [[ -z $wl_dir ]] || { echo "wl_start: a session runs already" >&2 && return 1; }
    wl_dir=$(mktemp -d) && chmod 755 "$wl_dir" || return 1
    wl_runtime=$wl_dir/runtime
    mkdir -m 700 "$wl_runtime" "$wl_dir/home" || return 1
    if (($(id -u) == 0)); then
        x11_require setpriv || return 1
        chown "$uid:$uid" "$wl_runtime" "$wl_dir/home"
        runner=(setpriv "--reuid=$uid" "--regid=$uid" --clear-groups)
    fi
    variables=(PATH=/usr/bin:/bin HOME="$wl_dir/home" XDG_RUNTIME_DIR="$wl_runtime" NO_AT_BRIDGE=1
        XDG_CONFIG_HOME="$wl_dir/home/config" XDG_CACHE_HOME="$wl_dir/home/cache"
        XDG_DATA_HOME="$wl_dir/home/data")
    # A sanitizer build's settings reach the session's programs too, but for the leak check:
    # SDL's Wayland driver and Mesa's EGL, which SDL unloads before the check can name it, keep
    # allocations until exit (the X11 rows and suites check the game's own).
    for i in ASAN_OPTIONS UBSAN_OPTIONS; do
        [[ -n ${!i:-} ]] && variables+=("$i=${!i}")
    done
    variables+=(LSAN_OPTIONS=detect_leaks=0)
    case $kind in
    sway | sway-xwayland)
        x11_require sway || return 1
        printf 'xwayland %s\noutput HEADLESS-1 resolution 1920x1080\n' \
            "$([[ $kind == sway ]] && echo disable || echo force)" >"$wl_dir/sway.config"
        command=(env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
            sway -c "$wl_dir/sway.config")
        socket=
        ;;
    labwc-xwayland)
        x11_require labwc wlr-randr || return 1
        mkdir -p "$wl_dir/labwc" || return 1
        command=(env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
            labwc -C "$wl_dir/labwc")
        socket=
        ;;
    mutter-headless | mutter-xwayland)
        x11_require mutter dbus-daemon || return 1
        command=(mutter --headless --wayland --virtual-monitor 1920x1080 --wayland-display "$socket")
        [[ $kind == mutter-headless ]] && command+=(--no-x11)
        ;;
    kwin-xwayland)
        x11_require kwin_wayland dbus-daemon || return 1
        # Debian gives kwin_wayland a file capability, which a process may not take where its
        # bounding set lacks it (a container): a copy has none.
        cp "$(command -v kwin_wayland)" "$wl_dir/kwin_wayland" || return 1
        command=("$wl_dir/kwin_wayland" --virtual --xwayland --width 1920 --height 1080
            --socket "$socket" --no-lockscreen --no-global-shortcuts)
        variables+=(QT_QPA_PLATFORM=wayland KWIN_COMPOSE=Q)
        ;;
    *) echo "wl_start: unknown compositor '$kind'" >&2 && return 1 ;;
    esac
    wl_session=("${runner[@]}" env -i "${variables[@]}")
    if [[ $kind != sway* && $kind != labwc* ]]; then
        : >"$work/bus.address"
        "${wl_session[@]}" dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" \
            >"$work/bus.log" 2>&1 </dev/null &
        disown # wl_stop ends it, quietly
        x11_wait_for -every 50 5 grep -q '^unix:' "$work/bus.address" || {
            echo "no session bus for $kind" >&2 && return 1
        }
        wl_session+=(DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus.address")")
    fi
    wl_x_before=$(wl_x_sockets)
    "${wl_session[@]}" "${command[@]}" >"$work/compositor.log" 2>&1 </dev/null &
    wl_compositor=$!
    disown
    # sway and labwc name their socket themselves, the first wayland-N free in the runtime folder.
    for ((i = 0; i < 100; i++)); do
        [[ -z $socket ]] && socket=$(cd "$wl_runtime" && compgen -G 'wayland-[0-9]' | head -n 1)
        [[ -n $socket && -S $wl_runtime/$socket ]] && break
        x11_alive "$wl_compositor" || break
        sleep 0.1
    done
    [[ -n $socket && -S $wl_runtime/$socket ]] || {
        echo "$kind did not start; its log:" >&2 && cat "$work/compositor.log" >&2 && return 1
    }
    wl_program_env=(WAYLAND_DISPLAY="$socket")
    if [[ $kind == labwc* ]]; then
        # Its headless output comes at 1280 by 720.
        "${wl_session[@]}" WAYLAND_DISPLAY="$socket" wlr-randr --output HEADLESS-1 \
            --custom-mode 1920x1080 || {
            echo "labwc took no output size; its log:" >&2 && cat "$work/compositor.log" >&2 &&
                return 1
        }
    fi
    [[ $kind == *-xwayland ]] || return 0
    x11_wait_for 30 wl_find_xwayland || {
        echo "$kind started no Xwayland; its log:" >&2 && cat "$work/compositor.log" >&2 && return 1
    }
    wl_program_env+=(DISPLAY="$wl_x_display" XAUTHORITY="$wl_x_auth")
}

# wl_x COMMAND...: runs an X client (xdotool, xprop, the screenshot tool) on the session's
# Xwayland, as the session's user (sway's Xwayland lets no other user in) with its authority.
wl_x() { "${wl_session[@]}" DISPLAY="$wl_x_display" XAUTHORITY="$wl_x_auth" "$@"; }

# wl_find_xwayland: true once the session's Xwayland takes clients: on the lowest display whose
# socket was made after the compositor started (the compositors take the first free display,
# mutter another above it for its own services; kwin starts Xwayland at the first client). Its
# name goes to wl_x_display, and the authority file that mutter and kwin write for it in the
# runtime folder, if any, to wl_x_auth.
wl_find_xwayland() {
    local socket
    wl_x_auth=$(compgen -G "$wl_runtime/.mutter-Xwaylandauth.*" ||
        compgen -G "$wl_runtime/xauth_*")
    while read -r socket; do
        [[ $'\n'$wl_x_before$'\n' == *$'\n'$socket$'\n'* ]] && continue
        socket=${socket% *}
        wl_x_display=:${socket#/tmp/.X11-unix/X}
        wl_x timeout 5 xprop -root >/dev/null 2>&1 && return 0
        wl_x_display=
        return 1
    done < <(wl_x_sockets | sort -V)
    return 1
}

# wl_x_sockets: the X servers' sockets, "PATH INODE" a line: a socket of the same name made anew
# (a display taken again after a compositor that ended) is another.
wl_x_sockets() { stat -c '%n %i' /tmp/.X11-unix/X* 2>/dev/null; }

# wl_session_processes: the pids of the session's processes (everything that runs with its
# runtime folder: the compositor, its session bus, Xwayland, and the programs), one a line.
wl_session_processes() {
    local process variables
    [[ -n $wl_runtime ]] || return 0
    for process in /proc/[0-9]*; do
        mapfile -d '' variables 2>/dev/null <"$process/environ" || continue
        [[ " ${variables[*]} " == *" XDG_RUNTIME_DIR=$wl_runtime "* ]] && echo "${process#/proc/}"
    done
    return 0
}

# wl_copy PROGRAM...: copies of the programs in $wl_dir, where the session's user runs them.
wl_copy() { cp "$@" "$wl_dir/"; }

# wl_run PROGRAM [ARGUMENT...]: runs the program in the session, on its display.
wl_run() { "${wl_session[@]}" "${wl_program_env[@]}" "$@"; }

# wl_start_program WORKDIR PROGRAM: as x11_start_program does, starts a copy of PROGRAM (wl_copy)
# in the session, on its display; its pid in $pid. Call it directly, not in $(...).
wl_start_program() {
    local dir=$1
    wl_copy "$2" || return 1
    mkfifo "$dir/stdin" || return 1
    exec 4<>"$dir/stdin"
    "${wl_session[@]}" "${wl_program_env[@]}" "$wl_dir/$(basename "$2")" <"$dir/stdin" 4>&- \
        >"$dir/stdout" 2>"$dir/stderr" &
    pid=$!
}

# wl_stop: ends the session started by wl_start (for a trap): the compositor, then whatever of
# the session is left (its bus, Xwayland, programs), and removes $wl_dir.
wl_stop() {
    local process
    [[ -n $wl_dir ]] || return 0
    [[ -n $wl_compositor ]] && kill "$wl_compositor" 2>/dev/null
    x11_wait_for 2 wl_session_ended
    for process in $(wl_session_processes); do
        kill "$process" 2>/dev/null
    done
    x11_wait_for 2 wl_session_ended
    for process in $(wl_session_processes); do
        kill -9 "$process" 2>/dev/null
    done
    rm -rf "$wl_dir"
    wl_dir="" wl_runtime="" wl_compositor="" wl_x_display="" wl_x_auth=""
    wl_session=() wl_program_env=()
    return 0
}

# wl_click KIND X Y: a player's left click at X, Y of the output, held 100 ms: on sway through
# its virtual pointer (wl_input, whose path CMake gives as WL_INPUT), under mutter without X
# through its remote desktop interface (mutter_click.py), and on Xwayland through XTEST.
wl_click() {
    case $1 in
    sway) "${wl_session[@]}" "${wl_program_env[@]}" "$wl_dir/wl_input" click "$2" "$3" 1920 1080 ;;
    mutter-headless) "${wl_session[@]}" "$wl_dir/mutter_click.py" "$2" "$3" ;;
    *) wl_x timeout 5 xdotool mousemove "$2" "$3" mousedown 1 sleep 0.1 mouseup 1 ;;
    esac
}

# wl_click_tools KIND: true when what wl_click needs for KIND is there (copied into $wl_dir for
# the session's user); else names what is missing.
wl_click_tools() {
    case $1 in
    sway)
        [[ -n ${WL_INPUT-} && -x $WL_INPUT ]] || { echo "wl_input (WL_INPUT)" && return 1; }
        wl_copy "$WL_INPUT"
        ;;
    mutter-headless)
        "${wl_session[@]}" python3 -c 'import dbus' 2>/dev/null || { echo "python3-dbus" && return 1; }
        wl_copy "$X11_HELPERS_DIR/mutter_click.py" && chmod 755 "$wl_dir/mutter_click.py"
        ;;
    *) x11_require xdotool >/dev/null 2>&1 || { echo xdotool && return 1; } ;;
    esac
}

# wl_session_ended: true once no process of the session runs.
wl_session_ended() { [[ -z $(wl_session_processes) ]]; }
