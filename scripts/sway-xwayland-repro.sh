#!/usr/bin/env bash
# sway losing X windows, shown without the game: each run starts sway on its headless output
# with Xwayland (tests/window/x11_helpers.sh's wl_start sway-xwayland), then N xterms at once,
# and waits until Xwayland shows every one of them mapped and managed (WM_STATE Normal, which
# sway's X window manager sets as it maps a window). A window Xwayland shows so that is still
# missing from sway's tree SECONDS later is lost: sway never shows it, nor sends it a frame
# callback, so its client never draws to the screen again. It prints what each run found and
# "lost L of T windows"; it exits 0 (it shows, it does not judge), 1 when a session could not be
# set up, 2 for wrong arguments. As root it runs in mount and network namespaces of its own, the
# session as nobody (sway refuses root).
# What the Wayland side shows of a lost window (WAYLAND_DEBUG=server on sway): Xwayland makes
# the window's wl_surface, gives it its serial, then attaches and commits its first buffer, all
# before sway's X window manager has read the serial's message on its X connection; wlroots maps
# an Xwayland surface only on a commit after the two are paired, and no other commit comes,
# Xwayland waiting for the frame callback. A window that draws as soon as it is mapped (xterm
# does) and an Xwayland slowed down (by other windows or other work) make it likely.
#   scripts/sway-xwayland-repro.sh [--runs N] [--windows W] [--seconds S]
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=SCRIPTDIR/../bench/bench_lib.sh
source "$top/bench/bench_lib.sh"
bench_own_namespaces "$@"
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$top/tests/window/x11_helpers.sh"

runs=5 windows=30 seconds=8
bench_options 0 runs windows seconds -- "$@"
x11_require sway swaymsg Xwayland xterm xwininfo xprop jq || exit 1

# managed_titles: the titles of the xterms Xwayland shows mapped and managed, one a line.
managed_titles() {
    x11_managed_windows "$wl_x_display" wl_run | sed -n 's/^[^ ]* \(repro [0-9]*\)$/\1/p'
}
all_managed() { (($(managed_titles | wc -l) == windows)); }
# sway_titles: the titles of the windows in sway's tree, one a line.
sway_titles() {
    wl_run swaymsg -t get_tree | jq -r '.. | objects | select(.window? != null) | .name'
}

lost=0
for ((run = 1; run <= runs; run++)); do
    wl_start sway-xwayland || exit 1
    socket=$(find "$wl_runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
    [[ -n $socket ]] || { echo "run $run: sway has no command socket" && exit 1; }
    wl_program_env+=(SWAYSOCK="$socket")
    for ((i = 1; i <= windows; i++)); do
        wl_run xterm -T "repro $i" -e sleep 600 >/dev/null 2>&1 &
    done
    x11_wait_for 30 all_managed ||
        { echo "run $run: Xwayland shows $(managed_titles | wc -l) of $windows xterms" && exit 1; }
    sleep "$seconds"
    missing=$(comm -23 <(managed_titles | sort) <(sway_titles | sort))
    count=0
    [[ -n $missing ]] && count=$(wc -l <<<"$missing")
    lost=$((lost + count))
    echo "run $run: $count of $windows lost${missing:+: $(paste -sd, <<<"$missing")}"
    wl_stop
done
echo "lost $lost of $((runs * windows)) windows"
