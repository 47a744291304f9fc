#!/usr/bin/env bash
# Whether a program's menu reaches the screen under a compositing manager. Each start is a fresh
# Xvfb, window manager and program; the screen, that is the root window, which shows what the
# compositor draws, is read until the menu's pixels are on it, for 10 s at most. A start whose menu
# never got there while the program's own window holds it is a stale picture: the compositor kept
# an older picture of the window. Starts run --parallel at a time, beside --load busy loops. A
# benchmark to read, not a test: it exits 0 whatever the figures, and 1 only when it could not
# measure.
# Usage: menu_shown_bench.sh [--starts N] [--parallel P] [--load L] [--sizes "WxH ..."] [--wms "WM ..."] [--keep DIR] PROGRAM...
# WM is a window manager of x11_start_wm: mutter (the default) or kwin-composite. With
# --keep, each start that did not show its menu leaves its screenshots and logs in DIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$here/../tests/window/x11_helpers.sh"
# shellcheck source=SCRIPTDIR/bench_lib.sh
source "$here/bench_lib.sh"

starts=100 parallel=2 load=0 sizes="1920x1080 3840x2160" wms=mutter keep=
bench_options 1 starts parallel load sizes wms keep -- "$@"
set -- "${bench_operands[@]}"
read -r -a size_list <<<"$sizes"
read -r -a wm_list <<<"$wms"
x11_require Xvfb "$X11_SHOT" xdotool xwininfo || exit 1
for wm in "${wm_list[@]}"; do
    case $wm in
    mutter) x11_require mutter || exit 1 ;;
    kwin-composite) x11_require kwin_x11 || exit 1 ;;
    *) echo "not a compositing manager here: $wm" >&2 && exit 2 ;;
    esac
done
for program in "$@"; do
    [[ -x $program ]] || { echo "not a program: $program" >&2 && exit 1; }
done
[[ -z $keep ]] || mkdir -p "$keep" || exit 1

# What a start left running if the script ends early; one_start stops its own otherwise.
# shellcheck disable=SC2317 # run by the clean-up
stop_starts() {
    local dir
    for dir in "$work"/start.*; do
        [[ -s $dir/program.pid ]] && kill -9 "$(cat "$dir/program.pid")" 2>/dev/null
        x11_stop_wm "$dir"
        x11_stop_xvfb "$dir"
    done 2>/dev/null
}
on_exit stop_starts

# window_holds DISPLAY DIR PIXEL...: the program's own window, read on its own (from its pixmap,
# under a compositor: what the program drew, whatever the screen shows), has the menu's pixels.
window_holds() {
    local display=$1 dir=$2 window
    window=$(x11_find_window "$display" "Combat Vorrhal") || return 1
    DISPLAY=$display timeout 5 xwininfo -id "$window" >"$dir/window.txt" 2>&1
    x11_screenshot "$display" "$dir/window.ppm" "$window" 2>/dev/null &&
        x11_has_pixels "$dir/window.ppm" "${@:3}"
}

# one_start DIR SIZE WM PROGRAM: one start, its files in DIR; writes DIR/result: "shown MS" (the
# menu was on the screen MS ms after the program started, at the latest), "stale", "undrawn"
# (the window itself lacks the menu, or there is none) or "failed WHY" (nothing measured).
one_start() {
    local dir=$1 size=$2 wm=$3 program=$4 w h display start now
    w=${size%x*} h=${size#*x}
    # The Play button's blue and the background beside it and in a corner, scaled to the size.
    local -a wants=("$((850 * w / 1920)) $((480 * h / 1080)) 0 121 241"
        "$((1100 * w / 1920)) $((540 * h / 1080)) 0 0 0" "5 5 0 0 0")
    mkdir -p "$dir"
    if ! display=$(x11_start_xvfb "$dir" "${size}x24" 2>"$dir/setup.err"); then
        echo "failed: no Xvfb" >"$dir/result"
        return
    fi
    if ! x11_start_wm "$dir" "$display" "$wm" >"$dir/setup.err" 2>&1; then
        echo "failed: no $wm" >"$dir/result"
        x11_stop_wm "$dir"
        x11_stop_xvfb "$dir"
        return
    fi
    start=$(date +%s%N)
    x11_start_program "$dir" "$display" "$program"
    echo "$pid" >"$dir/program.pid"
    echo stale >"$dir/result"
    while now=$(date +%s%N) && ((now - start < 10000000000)); do
        # A screenshot fails now and then while a window it reads goes away (mutter's own come and go).
        if x11_shows "$display" "$dir/root.ppm" "${wants[@]}" 2>>"$dir/shots.err"; then
            echo "shown $((($(date +%s%N) - start) / 1000000))" >"$dir/result"
            break
        fi
        sleep 0.05
    done
    if [[ $(cat "$dir/result") == stale ]]; then
        window_holds "$display" "$dir" "${wants[@]}" || echo undrawn >"$dir/result"
        if [[ -n $keep ]]; then
            local kept
            kept=$keep/$(basename "$program").$wm.$size.$(basename "$dir")
            mkdir -p "$kept"
            DISPLAY=$display timeout 5 xwininfo -root -tree >"$dir/tree.txt" 2>&1
            cp "$dir"/{result,root.ppm,window.ppm,window.txt,tree.txt,wm.log,stdout,stderr} \
                "$kept"/ 2>/dev/null
        fi
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exec 4>&-
    rm -f "$dir/program.pid"
    x11_stop_wm "$dir"
    x11_stop_xvfb "$dir"
}

cpu=$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1)
echo "Machine: $cpu, $(nproc) cores, Linux $(uname -r), $(. /etc/os-release && echo "$PRETTY_NAME")"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $load busy loops beside" \
    "the starts, $parallel starts at a time."
echo "A start is stale when the menu never reached the screen (the root window's pixels) within 10 s while" \
    "the program's own window held it."
for ((i = 0; i < load; i++)); do
    (while :; do :; done) &
done
echo
printf '%-12s %-8s %-10s %7s %7s %7s %8s %8s %12s %10s\n' program wm size starts shown stale \
    undrawn failed "median (ms)" "max (ms)"
measured=0
for program in "$@"; do
    for wm in "${wm_list[@]}"; do
        for size in "${size_list[@]}"; do
            rm -rf "$work"/start.*
            for ((first = 0; first < starts; first += parallel)); do
                jobs_started=()
                for ((n = first; n < first + parallel && n < starts; n++)); do
                    one_start "$work/start.$n" "$size" "$wm" "$program" &
                    jobs_started+=($!)
                done
                wait "${jobs_started[@]}"
            done
            cat "$work"/start.*/result >"$work/results"
            count() { grep -c "^$1" "$work/results"; }
            shown=$(count shown) stale=$(count stale) undrawn=$(count undrawn) failed=$(count failed)
            measured=$((measured + shown + stale + undrawn))
            printf '%-12s %-8s %-10s %7s %7s %7s %8s %8s %12s %10s\n' "$(basename "$program")" \
                "$wm" "$size" "$starts" "$shown" "$stale" "$undrawn" "$failed" \
                "$(sed -n 's/^shown //p' "$work/results" | bench_median)" \
                "$(sed -n 's/^shown //p' "$work/results" | sort -n | tail -n 1)"
            grep '^failed' "$work/results" | sort | uniq -c | sed 's/^/    /'
        done
    done
done
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
((measured > 0)) || exit 1
exit 0
