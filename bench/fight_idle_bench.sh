#!/usr/bin/env bash
# What a program costs while its fight waits for the player: the window is tended between the
# reads of the console, and that must cost next to nothing. Each program is started in a fresh
# Xvfb at each screen size, on each desktop: the bare server, openbox (which minimises the window
# at the fight), and the compositing window managers most players run, mutter and kwin_x11
# (which composite what windows present, in software here). "Play" is clicked, and once the first
# turn menu is printed the CPU time of the program's threads, of the X server and of the window
# manager's session (the window manager and every process it starts) is read from /proc over the
# same seconds. A benchmark to read: it exits 0 when every goal is met, 3 when a goal was missed
# ("Goals missed: N" at the end), 1 only when it could not measure and 2 for wrong arguments. A
# desktop that is not installed is said so and left out. The Wayland desktops (bench_lib.sh's
# BENCH_WAYLAND: sway, sway-xwayland, mutter-headless, mutter-xwayland, kwin-xwayland) run a
# compositor on an output of 1920x1080 instead of an X server, the program on Wayland or, with
# Xwayland, on X11 through it; their window manager's column is the compositor's session (the
# compositor, Xwayland, its session bus), their X server's is empty, and their goal is on what
# the program adds to the compositor's session alone, measured before it starts (at most
# 0.05 % on Wayland, 0.5 % on Xwayland). As root the benchmark runs in namespaces of its own
# (bench_own_namespaces), so that its X displays are its own.
# Usage: fight_idle_bench.sh [--seconds S] [--runs N] [--sizes "WxH ..."] [--desktops "Xvfb openbox mutter kwin_x11 sway ..."] PROGRAM...
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/bench_lib.sh
source "$here/bench_lib.sh"
bench_own_namespaces "$@"
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$here/../tests/window/x11_helpers.sh"

seconds=10 runs=3 sizes="1920x1080 3840x2160" desktops="Xvfb openbox mutter kwin_x11 $BENCH_WAYLAND"
bench_options 1 seconds runs sizes desktops -- "$@"
set -- "${bench_operands[@]}"
read -r -a size_list <<<"$sizes"
bench_check_sizes "${size_list[@]}" || exit 2
bench_desktops "Xvfb openbox mutter kwin_x11 $BENCH_WAYLAND" "$desktops" || exit 2
x11_require Xvfb xdotool "$X11_SHOT" || exit 1

# desktop_times FILE: "PID NS" in FILE for each process of the window manager's session.
desktop_times() {
    local process ns
    : >"$1"
    for process in $(x11_wm_processes "$work"); do
        ns=$(cpu_ns "$process")
        [[ -n $ns ]] && echo "$process $ns" >>"$1"
    done
    return 0
}

# measure_wayland PROGRAM DESKTOP: one run under a Wayland desktop; prints "program_pct
# server_pct desktop_pct bare_pct", the server's 0 (there is none but the compositor's Xwayland,
# which counts with the compositor), the last the compositor's session alone, over as many
# seconds before the program starts.
measure_wayland() {
    local program=$1 desktop=$2 cost
    bench_wayland_up "$program" "$desktop" || return 1
    wl_click "$desktop" 960 540 || return 1
    x11_wait_line "$work/stdout" '^3\. Escape$' 10 || return 1
    sleep 1
    cost=$(bench_wayland_cost) || return 1
    echo "${cost% *} 0 ${cost#* } $bench_bare"
    bench_wayland_down
}

# measure PROGRAM DESKTOP SIZE: one run; prints "program_pct server_pct desktop_pct".
measure() {
    local program=$1 desktop=$2 size=$3 w=${3%x*} h=${3#*x} display server wm p0 s0 t0 p1 s1 t1
    display=$(x11_start_xvfb "$work" "${size}x24") || return 1
    server=$(cat "$work/xvfb.pid")
    wm=$(bench_wm "$desktop")
    if [[ -n $wm ]]; then
        x11_start_wm "$work" "$display" "$wm" || return 1
    fi
    rm -f "$work/stdin"
    x11_start_program "$work" "$display" "$program" || return 1
    # The Play button's blue, where it lies at 1920x1080 scaled to this size; the click at the
    # middle of the button.
    x11_wait_pixels "$display" "$work/menu.ppm" 10 \
        "$((850 * w / 1920)) $((480 * h / 1080)) 0 121 241" || return 1
    x11_held_click "$display" $((w / 2)) $((h / 2))
    x11_wait_line "$work/stdout" '^3\. Escape$' 10 || return 1
    # Not measured: the frames around the click, and the minimising under a window manager.
    sleep 1
    # The readings in the same order at both ends, each over the same seconds.
    t0=$(date +%s%N) p0=$(cpu_ns "$pid") s0=$(cpu_ns "$server")
    desktop_times "$work/desktop.0"
    sleep "$seconds" # the wait measured
    t1=$(date +%s%N) p1=$(cpu_ns "$pid") s1=$(cpu_ns "$server")
    desktop_times "$work/desktop.1"
    [[ -n $p1 && -n $s1 ]] || return 1
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v d="$(desktop_spent "$work/desktop.0" "$work/desktop.1")" \
        -v t=$((t1 - t0)) 'BEGIN { printf "%.3f %.3f %.3f\n", 100 * p / t, 100 * s / t, 100 * d / t }'
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exec 4>&-
    x11_stop_wm "$work"
    x11_stop_xvfb "$work"
}

echo "Machine: $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores;" \
    "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "The fight waits at its first turn menu for $seconds s; medians of $runs runs;" \
    "% of one core (goal: program, X server and window manager together at most 0.5 %)."
printf '%-34s %-15s %-10s %9s %9s %9s %9s\n' program desktop screen program "X server" "window m." all
missed=0
for program in "$@"; do
    label=$(bench_label "$program")
    for desktop in "${desktop_list[@]}"; do
        missing=$(bench_missing "$desktop")
        if [[ -n $missing ]]; then
            printf '%-34s %-15s skipped: %s is not installed\n' "$label" "$desktop" "$missing"
            continue
        fi
        sizes_here=("${size_list[@]}")
        bench_wayland "$desktop" && sizes_here=(1920x1080) # the compositors' one output
        for size in "${sizes_here[@]}"; do
            : >"$work/runs"
            for ((run = 1; run <= runs; run++)); do
                if bench_wayland "$desktop"; then
                    measure_wayland "$program" "$desktop" >>"$work/runs"
                else
                    measure "$program" "$desktop" "$size" >>"$work/runs"
                fi || {
                    echo "$label under $desktop at $size, run $run: could not measure" >&2
                    [[ -s $work/stderr ]] && cat "$work/stderr" >&2
                    [[ -s $work/compositor.log ]] && tail -n 20 "$work/compositor.log" >&2
                    exit 1
                }
            done
            prog=$(cut -d' ' -f1 "$work/runs" | bench_median)
            serv=$(cut -d' ' -f2 "$work/runs" | bench_median)
            wm_cpu=$(cut -d' ' -f3 "$work/runs" | bench_median)
            # The median of the runs' totals, not the sum of the medians.
            all=$(awk '{ printf "%.3f\n", $1 + $2 + $3 }' "$work/runs" | bench_median)
            verdict=ok
            if bench_wayland "$desktop"; then
                verdict="(goal below)" # a compositor may cost more than that on its own
            else
                awk -v x="$all" 'BEGIN { exit !(x <= 0.5) }' ||
                    { verdict=MISSED && missed=$((missed + 1)); }
            fi
            wm_cpu="$wm_cpu %" serv="$serv %"
            [[ $desktop == Xvfb ]] && wm_cpu="-  "
            bench_wayland "$desktop" && serv="-  "
            printf '%-34s %-15s %-10s %9s %9s %9s %9s  %s\n' "$label" "$desktop" "$size" \
                "$prog %" "$serv" "$wm_cpu" "$all %" "$verdict"
            if bench_wayland "$desktop"; then
                # What the waiting fight adds to the compositor's own cost, run by run.
                bare=$(cut -d' ' -f4 "$work/runs" | bench_median)
                added=$(awk '{ printf "%.3f\n", $1 + $2 + $3 - $4 }' "$work/runs" | bench_median)
                # On Xwayland the program is on X11, whose goal is the one above.
                goal=0.05
                [[ $desktop == *-xwayland ]] && goal=0.5
                verdict="ok (goal: the fight adds at most $goal %)"
                awk -v x="$added" -v g="$goal" 'BEGIN { exit !(x <= g) }' || {
                    verdict="MISSED (goal: the fight adds at most $goal %)"
                    missed=$((missed + 1))
                }
                printf '%-34s %-15s %-10s %9s %9s %9s %9s  %s\n' "" "  compositor alone" "" "" "" \
                    "$bare %" "+$added %" "$verdict"
            fi
        done
    done
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Goals missed: $missed."
((missed == 0)) || exit 3
exit 0
