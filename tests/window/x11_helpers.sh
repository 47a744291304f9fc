# shellcheck shell=bash
# Helpers for tests that run a program in a private X server and look at its pixels. Source
# this file. Every wait has a bound, so a broken program fails a test instead of hanging it.
# The functions talk to the display given as their first argument, not to $DISPLAY.

# In sanitizer builds, leave out what libdbus (loaded by SDL) keeps until exit, and do not print
# that anything was left out: the programs' standard error is part of what the tests check.
X11_HELPERS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$X11_HELPERS_DIR/lsan.supp:print_suppressions=0"
export LSAN_OPTIONS

# x11_require TOOL...: fails, naming the first missing tool, unless all are on PATH.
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
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# x11_start_xvfb WORKDIR [SCREEN [XVFB_ARGUMENT...]]: starts Xvfb on a free display (SCREEN
# defaults to 1920x1080x24; more arguments go to Xvfb, such as "-screen 1 1280x720x24") and
# prints its name, e.g. ":3". Safe in $(...): Xvfb's own output goes to WORKDIR/xvfb.log and its
# pid to WORKDIR/xvfb.pid, for x11_stop_xvfb.
x11_start_xvfb() {
    local dir=$1 screen=${2:-1920x1080x24} i
    shift $(($# < 2 ? $# : 2))
    : >"$dir/xvfb.display"
    # -displayfd picks a free display and writes its number once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp -noreset \
        3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 </dev/null &
    echo $! >"$dir/xvfb.pid"
    for ((i = 0; i < 100; i++)); do
        if grep -qx '[0-9][0-9]*' "$dir/xvfb.display"; then
            echo ":$(cat "$dir/xvfb.display")"
            return 0
        fi
        if ! x11_alive "$(cat "$dir/xvfb.pid")"; then
            break
        fi
        sleep 0.1
    done
    echo "Xvfb did not start; its log:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
}

# x11_stop_xvfb WORKDIR: stops the Xvfb that x11_start_xvfb started there (for a trap).
x11_stop_xvfb() {
    local pid_file=$1/xvfb.pid pid i
    [[ -s $pid_file ]] || return 0
    pid=$(cat "$pid_file")
    kill "$pid" 2>/dev/null
    for ((i = 0; i < 20; i++)); do
        x11_alive "$pid" || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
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
x11_wait_window() {
    local found i limit=$(((${3:-10}) * 10))
    for ((i = 0; i < limit; i++)); do
        found=$(DISPLAY=$1 timeout 5 xdotool search --onlyvisible --name "^$2\$" 2>/dev/null |
            head -n 1)
        if [[ -n $found ]]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# x11_wait_line FILE REGEX [SECONDS]: waits until a line of FILE matches the extended REGEX.
x11_wait_line() {
    local i limit
    limit=$(((${3:-5}) * 20))
    for ((i = 0; i < limit; i++)); do
        grep -Eq -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# x11_wait_exit PID [SECONDS]: waits for PID, a background job of this shell, to end and puts
# its exit status in X11_EXIT_STATUS; kills it and returns 1 if it still runs after SECONDS.
# Call it directly, not in $(...): a subshell cannot collect its parent's job.
x11_wait_exit() {
    local pid=$1 i limit
    X11_EXIT_STATUS=
    if [[ $BASHPID != "$$" ]]; then
        # shellcheck disable=SC2016 # a literal $(...)
        echo 'x11_wait_exit: call it directly, not in $(...); the status is then in X11_EXIT_STATUS' >&2
        return 2
    fi
    limit=$(((${2:-5}) * 20))
    for ((i = 0; i < limit; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            # shellcheck disable=SC2034 # the caller's result
            X11_EXIT_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

# x11_screenshot DISPLAY OUT.ppm: the whole screen as a binary PPM (P6, 8 bits a channel).
x11_screenshot() {
    DISPLAY=$1 timeout 10 xwd -root -silent | convert xwd:- -strip -depth 8 "ppm:$2"
}

# x11_pixel FILE.ppm X Y: prints the colour of one pixel as "R G B".
x11_pixel() {
    local file=$1 x=$2 y=$3 line header=0 fields=()
    # The header: "P6", width, height and 255, one a line here, possibly with comment lines.
    while ((${#fields[@]} < 4)) && IFS= read -r line; do
        header=$((header + ${#line} + 1))
        [[ $line == "#"* ]] || read -ra fields <<<"${fields[*]} $line"
    done <"$file"
    [[ ${fields[0]-} == P6 && ${fields[3]-} == 255 ]] || return 1
    od -An -tu1 -j $((header + (y * fields[1] + x) * 3)) -N 3 "$file" | xargs
}

# x11_wait_pixels DISPLAY OUT.ppm SECONDS "X Y R G B"...: takes screenshots until every listed
# pixel has its colour; the last screenshot stays in OUT.ppm either way.
x11_wait_pixels() {
    local display=$1 out=$2 limit=$((${3} * 5)) i want ok
    shift 3
    for ((i = 0; i < limit; i++)); do
        if x11_screenshot "$display" "$out"; then
            ok=1
            for want in "$@"; do
                read -r x y r g b <<<"$want"
                [[ $(x11_pixel "$out" "$x" "$y") == "$r $g $b" ]] || { ok=0 && break; }
            done
            ((ok)) && return 0
        fi
        sleep 0.2
    done
    return 1
}

# x11_ink_box FILE.ppm X Y W H: within that region, the bounding box of the pixels whose colour
# differs from the region's top-left pixel, as "LEFT TOP RIGHT BOTTOM" (inclusive, in screen
# pixels), or "none".
x11_ink_box() {
    local file=$1 x=$2 y=$3 w=$4 h=$5 box
    box=$(convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -format '%@' info: 2>/dev/null)
    # A region of one colour trims to a box of no size.
    if [[ ! $box =~ ^([1-9][0-9]*)x([1-9][0-9]*)\+([0-9]+)\+([0-9]+)$ ]]; then
        echo none
        return 0
    fi
    local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
    echo "$((x + bx)) $((y + by)) $((x + bx + bw - 1)) $((y + by + bh - 1))"
}

# x11_held_click DISPLAY X Y [BUTTON] [SECONDS]: moves the pointer there and holds the button
# (1 left, 2 middle, 3 right; default 1) down for SECONDS (default 0.1), as a person clicks.
x11_held_click() {
    DISPLAY=$1 timeout 5 xdotool mousemove "$2" "$3" mousedown "${4:-1}" sleep "${5:-0.1}" \
        mouseup "${4:-1}"
}

# x11_quick_click DISPLAY X Y [BUTTON]: a synthetic click, press and release at once.
x11_quick_click() {
    DISPLAY=$1 timeout 5 xdotool mousemove "$2" "$3" click "${4:-1}"
}

# x11_key DISPLAY KEY: presses and releases KEY (an X key name such as Escape or Return) in the
# window under the pointer (Xvfb has no window manager to give a window the focus).
x11_key() {
    DISPLAY=$1 timeout 5 xdotool key "$2"
}

# x11_start_program WORKDIR DISPLAY PROGRAM [ARGS...]: starts PROGRAM on DISPLAY in the
# background, its standard output and error in WORKDIR/stdout and WORKDIR/stderr, its standard
# input the fifo WORKDIR/stdin, held open on descriptor 4 so that the program waits for what the
# caller types (printf '1\n' >&4). Call it directly, not in $(...); the pid is in X11_PROGRAM_PID.
x11_start_program() {
    local dir=$1 display=$2
    shift 2
    mkfifo "$dir/stdin" || return 1
    exec 4<>"$dir/stdin"
    # The program does not hold descriptor 4 itself: closing it (exec 4>&-) is the end of the
    # program's input once it has read what was typed.
    DISPLAY=$display "$@" <"$dir/stdin" 4>&- >"$dir/stdout" 2>"$dir/stderr" &
    X11_PROGRAM_PID=$!
}

# x11_clean_up WORKDIR: for an EXIT trap: kills what x11_start_program started, closes its
# input, stops the Xvfb that x11_start_xvfb started and removes WORKDIR.
x11_clean_up() {
    [[ -n ${X11_PROGRAM_PID-} ]] && kill -9 "$X11_PROGRAM_PID" 2>/dev/null
    exec 4>&-
    x11_stop_xvfb "$1"
    rm -rf "$1"
}

# x11_start_session_bus WORKDIR DISPLAY: starts a D-Bus session bus of its own for a window
# manager on DISPLAY and what it starts, with the user's settings, caches and runtime files under
# WORKDIR/session: a desktop's own settings are neither read nor changed. Prints the variables
# to give those programs, one a line; the bus's pid goes to WORKDIR/bus.pid (x11_stop_wm stops
# it; what the bus starts for its clients, such as xfconfd or kglobalaccel5, ends with it).
x11_start_session_bus() {
    local dir=$1 home=$1/session i address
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
    for ((i = 0; i < 100; i++)); do
        address=$(head -n 1 "$dir/bus.address")
        if [[ $address == unix:* ]]; then
            printf '%s\n' "${variables[@]}" "DBUS_SESSION_BUS_ADDRESS=$address"
            return 0
        fi
        x11_alive "$(cat "$dir/bus.pid")" || break
        sleep 0.05
    done
    echo "no session bus; its log:" >&2
    cat "$dir/bus.log" >&2
    return 1
}

# x11_start_wm WORKDIR DISPLAY WM: starts a window manager on DISPLAY and waits until it manages
# the screen, that is until it names its check window on the root as EWMH says. WM is openbox,
# metacity, kwin (KDE's kwin_x11), xfwm4 (Xfce's) or mutter (GNOME's); the last three run on a
# session bus of their own (x11_start_session_bus), kwin and xfwm4 without compositing, mutter
# compositing as it always does on X11. Its pid goes to WORKDIR/wm.pid (for x11_stop_wm), its
# output to WORKDIR/wm.log.
x11_start_wm() {
    local dir=$1 display=$2 wm=$3 i
    local -a command session=()
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    metacity) command=(metacity --sm-disable) ;;
    kwin) command=(kwin_x11 --replace) && session=(KWIN_COMPOSE=N) ;;
    xfwm4) command=(xfwm4 --replace --compositor=off --sm-client-disable) ;;
    mutter) command=(mutter --x11 --replace --sm-disable) ;;
    *) echo "x11_start_wm: unknown window manager '$wm'" >&2 && return 1 ;;
    esac
    x11_require "${command[0]}" || return 1
    case $wm in
    kwin | xfwm4 | mutter)
        local variables
        variables=$(x11_start_session_bus "$dir" "$display") || return 1
        mapfile -t -O ${#session[@]} session <<<"$variables"
        session=(-u WAYLAND_DISPLAY "${session[@]}")
        ;;
    esac
    env "${session[@]}" DISPLAY="$display" "${command[@]}" >"$dir/wm.log" 2>&1 </dev/null &
    echo $! >"$dir/wm.pid"
    for ((i = 0; i < 100; i++)); do
        if DISPLAY=$display timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id'; then
            return 0
        fi
        x11_alive "$(cat "$dir/wm.pid")" || break
        sleep 0.1
    done
    echo "$wm did not start; its log:" >&2
    cat "$dir/wm.log" >&2
    return 1
}

# x11_stop_wm WORKDIR: stops the window manager that x11_start_wm started there, and its
# session bus if it has one.
x11_stop_wm() {
    local pid_file
    for pid_file in "$1/wm.pid" "$1/bus.pid"; do
        [[ -s $pid_file ]] || continue
        kill "$(cat "$pid_file")" 2>/dev/null
        rm -f "$pid_file"
    done
    return 0
}

# x11_display_processes DISPLAY PATTERN: the pids of the processes whose command line matches
# PATTERN (as pgrep -f reads it) and that run on DISPLAY (or one of its screens, as xfwm4 names
# it to what it starts), one a line: a process of the same name on another test's display is
# left out.
x11_display_processes() {
    local process
    for process in $(pgrep -f -- "$2"); do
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

# x11_window_pid DISPLAY WINDOW: the process that owns a window, from its _NET_WM_PID.
x11_window_pid() {
    DISPLAY=$1 timeout 5 xprop -id "$2" -notype _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'
}

# x11_wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; 1 if it never
# did within SECONDS.
x11_wait_for() {
    local limit=$(($1 * 10)) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# x11_wait_input_taken [SECONDS]: waits until the program started by x11_start_program has
# read everything typed on descriptor 4, that is until its
# fifo holds no byte; 2 if the fifo cannot be asked.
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
