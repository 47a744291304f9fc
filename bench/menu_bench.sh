#!/usr/bin/env bash
# What the programs' menus cost: each program idles on its menu in a fresh Xvfb at each screen
# size, on each desktop (the bare server, and under the compositing window managers most players
# run: mutter and kwin_x11, which composite every frame a window presents, in software here),
# several times; menu_watch measures every run from outside and the figures shown are the
# medians of the runs, beside their goals. A benchmark to read: it exits 0 when every goal is
# met, 3 when a goal was missed ("Goals missed: N" at the end), 1 only when it could not measure
# and 2 for wrong arguments. A desktop that is not installed is said so and left out.
# Usage: menu_bench.sh [--seconds S] [--runs N] [--sizes "WxH ..."] [--desktops "Xvfb mutter kwin_x11"] MENU_WATCH PROGRAM...
# CPU is the program's, the X server's and the window manager's (every process of its session)
# over the same seconds, from the end of the first second after the menu showed. Frame intervals
# at the program come from `perf trace` (linux-perf, as root or with
# kernel.perf_event_paranoid <= -1). The Wayland desktops (bench_lib.sh's BENCH_WAYLAND) run a
# compositor on an output of 1920x1080 instead of an X server; there only the CPU is measured,
# that of the program and of the compositor's session over the same seconds, from a second after
# the program sleeps in its wait for events, and the goal is on what the menu adds to the
# compositor's session alone, measured before the program starts: at most 0.05 % of one core on
# Wayland, and X11's goal on Xwayland. As root the benchmark runs in namespaces of its own
# (bench_own_namespaces), so that its X displays are its own.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/bench_lib.sh
source "$here/bench_lib.sh"
bench_own_namespaces "$@"
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$here/../tests/window/x11_helpers.sh"

seconds=10 runs=3 sizes="1920x1080 3840x2160" desktops="Xvfb mutter kwin_x11 $BENCH_WAYLAND"
bench_options 2 seconds runs sizes desktops -- "$@"
set -- "${bench_operands[@]}"
watch=$1
shift
x11_require Xvfb || exit 1
read -r -a size_list <<<"$sizes"
bench_check_sizes "${size_list[@]}" || exit 2
bench_desktops "Xvfb mutter kwin_x11 $BENCH_WAYLAND" "$desktops" || exit 2

perf_args=()
if command -v perf >/dev/null 2>&1 &&
    perf trace -e clock_nanosleep -o /dev/null -- true >/dev/null 2>&1; then
    perf_args=(--perf "$work/perf.txt")
fi

cpu=$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1)
echo "Machine: $cpu, $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo)," \
    "Linux $(uname -r), $(. /etc/os-release && echo "$PRETTY_NAME")"
echo "Xvfb, software rendering; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Each program idles on its menu for $seconds s (from 1 s after it showed), $runs runs a size;" \
    "medians of the runs."
((${#perf_args[@]})) || echo "perf trace is not usable here: no frame figures at the program."
echo

# median KEY FILE: the median of KEY's values over the runs in FILE (lines of key=value).
median() { tr ' ' '\n' <"$2" | sed -n "s/^$1=//p" | bench_median; }

# verdict KIND CONDITION: "ok" or "MISSED" for an awk condition on the figures, "n/a" for one on
# a figure that could not be had (no frames traced: the third frame figure says why). It runs in
# $(...), so misses are counted in a file, by their kind of goal (cpu, start, memory, frames).
verdict() {
    if [[ $2 == *n/a* ]]; then
        echo n/a
    elif awk "BEGIN { exit !($2) }" 2>/dev/null; then
        echo ok
    else
        echo "$1" >>"$work/missed"
        echo MISSED
    fi
}

# measure_run PROGRAM DESKTOP SIZE OUT: one run, its figures appended to OUT.
measure_run() {
    local program=$1 desktop=$2 size=$3 out=$4 w=${3%x*} h=${3#*x} display wm
    local -a desktop_args=()
    display=$(x11_start_xvfb "$work" "${size}x24") || return 1
    wm=$(bench_wm "$desktop")
    if [[ -n $wm ]]; then
        x11_start_wm "$work" "$display" "$wm" || return 1
        # The session's processes, as x11_session_processes finds them: the window manager and
        # what it starts.
        desktop_args=(--desktop "XDG_RUNTIME_DIR=$work/session/runtime")
    fi
    # The Play button's blue, where it lies at 1920x1080 scaled to this size.
    DISPLAY=$display "$watch" --server "$(cat "$work/xvfb.pid")" "${desktop_args[@]}" \
        --settle 1 "${perf_args[@]}" "$seconds" $((850 * w / 1920)) $((480 * h / 1080)) \
        0 121 241 "$program" </dev/null >>"$out" 2>"$work/watch.err" || return 1
    x11_stop_wm "$work"
    x11_stop_xvfb "$work"
}

# wayland_menu PROGRAM DESKTOP LABEL: the program's menu under a Wayland desktop, $runs runs,
# and its figures.
# shellcheck disable=SC2016 # the figures' expressions are awk's
wayland_menu() {
    local program=$1 desktop=$2 label=$3 run cost="" goal=0.05 verdicts=""
    : >"$work/wayland.runs"
    for ((run = 1; run <= runs; run++)); do
        if bench_wayland_up "$program" "$desktop"; then
            cost=$(bench_wayland_cost)
        fi
        [[ -n $cost ]] || {
            echo "$label under $desktop, run $run: no figures:" >&2
            [[ -s $work/stderr ]] && cat "$work/stderr" >&2
            [[ -s $work/compositor.log ]] && tail -n 20 "$work/compositor.log" >&2
            exit 1
        }
        bench_wayland_down
        echo "$cost $bench_bare" >>"$work/wayland.runs"
        echo "$label $desktop run $run: program, session, session alone: $cost $bench_bare" >&2
        cost=""
    done
    [[ $desktop == *-xwayland ]] && goal=1
    # figure EXPRESSION: the median over the runs of an awk expression of their three figures.
    figure() { awk "{ printf \"%.3f\\n\", $1 }" "$work/wayland.runs" | bench_median; }
    echo "$label under $desktop: menu idle for $seconds s, median of $runs runs"
    printf '  %-58s%16s\n' "" 1920x1080
    printf '  %-58s%16s\n' "CPU of the program (% of one core)" "$(figure '$1')"
    printf '  %-58s%16s\n' "CPU of $desktop's session, same seconds" "$(figure '$2')"
    printf '  %-58s%16s\n' "CPU of both together" "$(figure '$1 + $2')"
    printf '  %-58s%16s\n' "CPU of $desktop's session alone, before the program" "$(figure '$3')"
    verdicts=$(verdict cpu "$(figure '$1 + $2 - $3') <= $goal")
    printf '  %-58s%16s   <= %s: %s\n' "what the menu adds to it" "$(figure '$1 + $2 - $3')" \
        "$goal" "$verdicts"
    echo
}

index=0
for program in "$@"; do
    label=$(bench_label "$program")
    index=$((index + 1))
    for desktop in "${desktop_list[@]}"; do
        missing=$(bench_missing "$desktop")
        if [[ -n $missing ]]; then
            echo "$label under $desktop: skipped, $missing is not installed."
            echo
            continue
        fi
        if bench_wayland "$desktop"; then
            wayland_menu "$program" "$desktop" "$label"
            continue
        fi
        for size in "${size_list[@]}"; do
            figures=$work/$index.$desktop.$size
            : >"$figures"
            for ((run = 1; run <= runs; run++)); do
                if ! measure_run "$program" "$desktop" "$size" "$figures"; then
                    echo "$label under $desktop at $size, run $run: no figures:" >&2
                    cat "$work/watch.err" >&2
                    exit 1
                fi
                echo "$label $desktop $size run $run: $(tail -n 1 "$figures" | cut -d' ' -f1-4)" >&2
            done
        done

        declare -A m=()
        for size in "${size_list[@]}"; do
            for key in start_ms cpu_pct server_cpu_pct desktop_cpu_pct total_cpu_pct peak_kb \
                program_mean_ms program_p1_ms program_p50_ms program_p99_ms program_max_ms \
                program_dev99_ms absolute_sleeps_per_s relative_sleeps; do
                m[$size.$key]=$(median "$key" "$work/$index.$desktop.$size")
            done
        done

        echo "$label under $desktop: menu idle for $seconds s, median of $runs runs"
        printf '  %-50s' ""
        printf '%16s' "${size_list[@]}"
        printf '   %s\n' "goal"
        row() { # LABEL FORMAT KEY GOAL_TEXT [KIND CONDITION using x, applied to every size]
            local label=$1 format=$2 key=$3 goal=$4 kind=${5-} condition=${6-} value size verdicts=""
            printf '  %-50s' "$label"
            for size in "${size_list[@]}"; do
                value=${m[$size.$key]}
                if [[ $value == n/a ]]; then
                    printf '%16s' n/a
                else
                    # shellcheck disable=SC2059 # the format is the caller's
                    printf "%16$format" "$value"
                    [[ -n $condition ]] && verdicts+=" $(verdict "$kind" "${condition//x/$value}")"
                fi
            done
            printf '   %s%s\n' "$goal" "${verdicts:+:$verdicts}"
        }
        if [[ $desktop == Xvfb ]]; then
            row "start to menu shown (ms)" .1f start_ms "<= 150" start "x <= 150"
        else
            # Under a window manager, what it takes to map the window is in the figure too.
            row "start to menu shown, with $desktop's mapping (ms)" .1f start_ms "(goal on Xvfb)"
        fi
        row "CPU of the program (% of one core)" .2f cpu_pct ""
        row "CPU of the X server, same seconds" .2f server_cpu_pct ""
        if [[ $desktop == Xvfb ]]; then
            row "CPU of both together" .2f total_cpu_pct "<= 1" cpu "x <= 1"
        else
            row "CPU of $desktop and its session, same seconds" .2f desktop_cpu_pct ""
            row "CPU of the three together" .2f total_cpu_pct "<= 1" cpu "x <= 1"
        fi
        row "peak resident memory, VmHWM (kB)" .0f peak_kb "<= 51200" memory "x <= 51200"
        if ((${#perf_args[@]})); then
            for size in "${size_list[@]}"; do
                echo "  frames at $size while the pointer moves over the menu (the ends of the program's sleeps, perf trace):"
                printf '    interval mean %s ms, 1st %s, median %s, 99th percentile %s, max %s ms\n' \
                    "${m[$size.program_mean_ms]}" "${m[$size.program_p1_ms]}" \
                    "${m[$size.program_p50_ms]}" "${m[$size.program_p99_ms]}" \
                    "${m[$size.program_max_ms]}"
                printf '    mean within 0.1 ms of 16.667 ms: %s; 99th percentile of |interval - 16.667| %s ms <= 1: %s\n' \
                    "$(verdict frames "${m[$size.program_mean_ms]} >= 16.5667 && ${m[$size.program_mean_ms]} <= 16.7667")" \
                    "${m[$size.program_dev99_ms]}" "$(verdict frames "${m[$size.program_dev99_ms]} <= 1")"
                printf '    sleeps to an absolute deadline: %s a second, relative sleeps: %s (busy waiting: none if 60 and 0): %s\n' \
                    "${m[$size.absolute_sleeps_per_s]}" "${m[$size.relative_sleeps]}" \
                    "$(verdict frames "${m[$size.absolute_sleeps_per_s]} >= 59 && ${m[$size.absolute_sleeps_per_s]} <= 61 && ${m[$size.relative_sleeps]} == 0")"
            done
        fi
        echo
        unset m
    done
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
missed=0 kinds=
if [[ -s $work/missed ]]; then
    missed=$(wc -l <"$work/missed")
    kinds=$(sort "$work/missed" | uniq -c | awk '{ printf "%s%s: %s", (NR > 1 ? ", " : " ("), $2, $1 } END { printf ")" }')
fi
echo "Goals missed: $missed$kinds."
((missed == 0)) || exit 3
exit 0
