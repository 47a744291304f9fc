#!/usr/bin/env bash
# What a program costs while its fight waits for the player: the window is tended between the
# reads of the console, and that must cost next to nothing. Each program is started in a fresh
# Xvfb (alone, and under openbox, which minimises the window at the fight), "Play" is clicked,
# and once the first turn menu is printed the CPU time of the program's threads and of the X
# server is read from /proc over the same seconds. A benchmark to read, not a test: it exits 0
# whatever the figures, and 1 only when it could not measure.
# Usage: fight_idle_bench.sh [--seconds S] [--runs N] PROGRAM...
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$here/../tests/window/x11_helpers.sh"
# shellcheck source=SCRIPTDIR/bench_lib.sh
source "$here/bench_lib.sh"

seconds=10 runs=3
bench_options 1 seconds runs -- "$@"
set -- "${bench_operands[@]}"
x11_require Xvfb xdotool openbox || exit 1

# cpu_ns PID: the time on a CPU of all the process's threads, in nanoseconds (schedstat).
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'
}

# measure PROGRAM WM: one run; prints "program_pct server_pct".
measure() {
    local program=$1 wm=$2 display server pid p0 s0 t0 p1 s1 t1
    display=$(x11_start_xvfb "$work") || return 1
    server=$(cat "$work/xvfb.pid")
    if [[ $wm != none ]]; then
        x11_start_wm "$work" "$display" "$wm" || return 1
    fi
    rm -f "$work/stdin"
    x11_start_program "$work" "$display" "$program" || return 1
    x11_wait_pixels "$display" "$work/menu.ppm" 10 "${menu_pixels[@]}" || return 1
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 10 || return 1
    # Not measured: the frames around the click, and the minimising under a window manager.
    sleep 1
    p0=$(cpu_ns "$pid") s0=$(cpu_ns "$server") t0=$(date +%s%N)
    sleep "$seconds" # the wait measured
    p1=$(cpu_ns "$pid") s1=$(cpu_ns "$server") t1=$(date +%s%N)
    kill -0 "$pid" 2>/dev/null || return 1
    awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) \
        'BEGIN { printf "%.3f %.3f\n", 100 * p / t, 100 * s / t }'
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exec 4>&-
    x11_stop_wm "$work"
    x11_stop_xvfb "$work"
}

echo "Machine: $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores;" \
    "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "The fight waits at its first turn menu for $seconds s; medians of $runs runs;" \
    "% of one core (goal: program and X server together at most 0.5 %)."
printf '%-34s %-9s %10s %10s %10s\n' program desktop program "X server" both
missed=0
for program in "$@"; do
    for wm in none openbox; do
        : >"$work/runs"
        for ((run = 1; run <= runs; run++)); do
            measure "$program" "$wm" >>"$work/runs" || {
                echo "$program under $wm, run $run: could not measure" >&2
                [[ -s $work/stderr ]] && cat "$work/stderr" >&2
                exit 1
            }
        done
        prog=$(cut -d' ' -f1 "$work/runs" | bench_median)
        serv=$(cut -d' ' -f2 "$work/runs" | bench_median)
        both=$(awk -v a="$prog" -v b="$serv" 'BEGIN { printf "%.3f", a + b }')
        desktop=$([[ $wm == none ]] && echo "Xvfb" || echo "$wm")
        verdict=ok
        awk -v x="$both" 'BEGIN { exit !(x <= 0.5) }' || { verdict=MISSED && missed=$((missed + 1)); }
        printf '%-34s %-9s %9s%% %9s%% %9s%%  %s\n' "$(basename "$(dirname "$program")")/$(basename "$program")" \
            "$desktop" "$prog" "$serv" "$both" "$verdict"
    done
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
((missed == 0)) && echo "Every goal met." || echo "Goals missed: $missed."
exit 0
