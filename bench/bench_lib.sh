# shellcheck shell=bash
# shellcheck disable=SC2154,SC2034 # the script's variables (work, seconds, pid) and x11_helpers.sh's (wl_), and bench_bare, the script's to read
# What the benchmarks share: their options and the median of their runs. Source it.

# bench_own_namespaces ARGUMENT...: as root, with unshare, runs the script again with its
# arguments in mount and network namespaces of its own, on an empty /tmp; once there, returns.
# The X displays of its servers, Xvfb's and the Xwayland that a compositor starts on the first
# display it finds free (mutter, kwin and sway alike, with no way to name one), and their
# sockets, abstract ones included, are then its own and meet no other program's, nor take a
# display another wants. Programs under /tmp are then out of its sight: give it programs from
# elsewhere (its usage says so). Elsewhere the script runs as it is. Call it before sourcing
# tests/window/x11_helpers.sh, which makes its work folder in /tmp.
bench_own_namespaces() {
    local argument
    if [[ -n ${ARENA_BENCH_NAMESPACES-} ]]; then
        # The mounts private, so that none reaches the machine's; in a chroot, whose / is no
        # mount point and cannot be made so, they must be private already.
        { mount --make-rprivate / 2>/dev/null || ! grep -q " shared:" /proc/self/mountinfo; } ||
            { echo "the mounts here are shared, and / cannot be made private" >&2 && exit 1; }
        mount -t tmpfs -o mode=1777 tmpfs /tmp && mkdir -m 1777 /tmp/.X11-unix || exit 1
        return 0
    fi
    if (($(id -u) == 0)) && command -v unshare >/dev/null 2>&1; then
        for argument in "$@"; do
            [[ $(realpath -m -- "$argument") == /tmp/* && -e $argument ]] && {
                echo "$argument: under /tmp, which the benchmark's own namespaces do not see" >&2
                exit 2
            }
        done
        exec env ARENA_BENCH_NAMESPACES=1 unshare --mount --propagation unchanged --net --fork -- \
            bash "$0" "$@"
    fi
}

# bench_options MIN_OPERANDS NAME... -- ARGUMENT...: reads the options --NAME VALUE at the front
# of the arguments, each into the variable NAME (given its default beforehand), and leaves the
# other arguments in the array bench_operands. An unknown option, an option without its value or
# fewer than MIN_OPERANDS operands end the script with status 2, the last with the script's own
# "# Usage: " line.
bench_options() {
    local min=$1 option
    local -a names=()
    shift
    while (($# > 0)) && [[ $1 != -- ]]; do
        names+=("$1")
        shift
    done
    shift
    while [[ ${1-} == --* ]]; do
        option=${1#--}
        if [[ " ${names[*]} " != *" $option "* ]]; then
            echo "unknown option $1" >&2
            exit 2
        fi
        if (($# < 2)); then
            echo "option $1 needs a value" >&2
            exit 2
        fi
        printf -v "$option" '%s' "$2"
        shift 2
    done
    bench_operands=("$@")
    ((${#bench_operands[@]} >= min)) || {
        sed -n 's/^# Usage: //p' "$0" >&2
        exit 2
    }
}

# bench_median: the median of the numbers on standard input, one a line; n/a when there are none.
bench_median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2];
        else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_check_sizes WxH...: true if every screen size reads as WIDTHxHEIGHT; else says which not.
bench_check_sizes() {
    local size
    for size in "$@"; do
        [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || {
            echo "not a screen size: '$size' (WIDTHxHEIGHT, e.g. 1920x1080)" >&2
            return 1
        }
    done
    (($# > 0)) || echo "no screen size" >&2
    (($# > 0))
}

# The Wayland desktops, each a compositor without an X server of the benchmark's own (wl_start
# in tests/window/x11_helpers.sh): sway without and with Xwayland, mutter headless without it,
# mutter, kwin_wayland and labwc (Raspberry Pi OS's) with it. With Xwayland the program runs on
# X11 through it, as SDL takes X11 where both are there.
BENCH_WAYLAND="sway sway-xwayland mutter-headless mutter-xwayland kwin-xwayland labwc-xwayland"

# bench_wayland DESKTOP: true for a Wayland desktop.
bench_wayland() { [[ " $BENCH_WAYLAND " == *" $1 "* ]]; }

# bench_desktops KNOWN LIST: reads the desktops LIST names (words of KNOWN, which are Xvfb, the
# bare server, window managers: openbox, mutter, kwin_x11, and the Wayland desktops) into the
# array desktop_list; else says which is unknown.
bench_desktops() {
    local known=$1 desktop
    read -r -a desktop_list <<<"$2"
    for desktop in "${desktop_list[@]}"; do
        [[ " $known " == *" $desktop "* ]] || {
            echo "unknown desktop '$desktop' (one of: $known)" >&2
            return 1
        }
    done
    ((${#desktop_list[@]} > 0)) || echo "no desktop" >&2
    ((${#desktop_list[@]} > 0))
}

# bench_wm DESKTOP: the window manager x11_start_wm starts for that desktop; nothing for Xvfb.
# kwin_x11 composites, as it does on a desktop.
bench_wm() {
    case $1 in
    kwin_x11) echo kwin-composite ;;
    Xvfb) ;;
    *) echo "$1" ;;
    esac
}

# bench_missing DESKTOP: prints what the desktop needs that is not installed, if anything.
bench_missing() {
    local tool
    local -a tools=()
    case $1 in
    openbox) tools=(openbox) ;;
    mutter) tools=(mutter dbus-daemon) ;;
    kwin_x11) tools=(kwin_x11 dbus-daemon dbus-send) ;;
    sway) tools=(sway) ;;
    sway-xwayland) tools=(sway Xwayland xprop xdotool) ;;
    mutter-headless) tools=(mutter dbus-daemon python3) ;;
    mutter-xwayland) tools=(mutter dbus-daemon Xwayland xprop xdotool) ;;
    kwin-xwayland) tools=(kwin_wayland dbus-daemon Xwayland xprop xdotool) ;;
    labwc-xwayland) tools=(labwc wlr-randr Xwayland xprop xdotool) ;;
    esac
    # As root the Wayland sessions run as nobody (sway refuses root).
    bench_wayland "$1" && (($(id -u) == 0)) && tools+=(setpriv)
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "$tool"
            return 0
        }
    done
}

# bench_asleep PID: the program is blocked in poll or ppoll (x11_poll_numbers), as it is
# waiting for its window's events.
bench_asleep() {
    local number
    read -r number _ <"/proc/$1/syscall" 2>/dev/null && [[ " $(x11_poll_numbers) " == *" $number "* ]]
}

# cpu_ns PID: the time on a CPU of all the process's threads, in nanoseconds (schedstat);
# nothing once the process has ended.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { if (NR) printf "%.0f", n }'
}

# desktop_spent BEFORE AFTER: what the session's processes spent between two desktop_times; one
# started in between counts from nothing, one that ended in between is lost.
desktop_spent() {
    awk 'NR == FNR { before[$1] = $2; next }
        { n += $2 - ($1 in before ? before[$1] : 0) } END { printf "%.0f", n }' "$1" "$2"
}

# session_times FILE: "TID NS" in FILE for each thread of the compositor and of each process of
# its session but the program: thread by thread, so that a thread that ended in between (mutter
# and kwin start and end worker threads) loses only its own last moments, and does not take
# away what its process spent before.
session_times() {
    local process task ns
    : >"$1"
    for process in $( (echo "$wl_compositor" && wl_session_processes) | sort -un); do
        [[ $process == "$pid" ]] && continue
        for task in /proc/"$process"/task/*; do
            read -r ns _ <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns" >>"$1"
        done
    done
    return 0
}

# bench_wayland_up PROGRAM DESKTOP: starts the Wayland desktop (wl_start) and, after a second,
# puts its session's CPU alone over $seconds seconds (% of one core) in bench_bare; then starts
# the program in it and returns once its menu is up: once it sleeps in its wait for events and
# a second more has passed (what the compositor does as it maps the window is over by then).
# Files in $work; 1 when something did not start. Call it directly, not in $(...).
bench_bare=
bench_wayland_up() {
    local program=$1 desktop=$2 missing t0 t1
    wl_start "$desktop" || return 1
    missing=$(wl_click_tools "$desktop") || { echo "no $missing" >&2 && return 1; }
    sleep 1
    t0=$(date +%s%N)
    session_times "$work/desktop.0"
    sleep "$seconds" # the compositor alone
    t1=$(date +%s%N)
    session_times "$work/desktop.1"
    bench_bare=$(awk -v d="$(desktop_spent "$work/desktop.0" "$work/desktop.1")" \
        -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * d / t }')
    rm -f "$work/stdin"
    wl_start_program "$work" "$program" || return 1
    x11_wait_for 10 bench_asleep "$pid" || return 1
    sleep 1
}

# bench_wayland_cost: prints "program_pct session_pct", the CPU of the program ($pid) and of the
# Wayland desktop's session over the next $seconds seconds.
bench_wayland_cost() {
    local p0 p1 t0 t1
    t0=$(date +%s%N) p0=$(cpu_ns "$pid")
    session_times "$work/desktop.0"
    sleep "$seconds" # the time measured
    t1=$(date +%s%N) p1=$(cpu_ns "$pid")
    session_times "$work/desktop.1"
    [[ -n $p1 ]] || return 1
    awk -v p=$((p1 - p0)) -v d="$(desktop_spent "$work/desktop.0" "$work/desktop.1")" \
        -v t=$((t1 - t0)) 'BEGIN { printf "%.3f %.3f\n", 100 * p / t, 100 * d / t }'
}

# bench_wayland_down: ends the program and the Wayland desktop.
bench_wayland_down() {
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
    exec 4>&-
    wl_stop
}

# bench_label PROGRAM: the program's directory and name (which build it comes from).
bench_label() { echo "$(basename "$(dirname "$1")")/$(basename "$1")"; }
