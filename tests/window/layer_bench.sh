#!/usr/bin/env bash
# Cost of the SDL2 layer in a private Xvfb at 1920x1080: layer_probe full screen at 60 frames
# per second for SECONDS (default 10). Prints the pacing of its frames, its CPU share and its
# peak memory. A benchmark to read, not a test: it passes whatever the figures.
# Usage: layer_bench.sh PROBE [SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"
probe=${1:?probe} seconds=${2:-10}
x11_require Xvfb || exit 1
work=$(mktemp -d)
trap 'x11_stop_xvfb "$work"; rm -rf "$work"' EXIT
display=$(x11_start_xvfb "$work") || exit 1

start=$(date +%s.%N)
DISPLAY=$display "$probe" --frames $((seconds * 60)) >"$work/out" 2>&1 &
pid=$!
x11_wait_line "$work/out" '^ready' 10 || {
    cat "$work/out"
    exit 1
}
ready=$(date +%s.%N)
# CPU ticks and peak memory, read just before the probe's last frames.
sleep $((seconds - 1))
read -r -a stat <<<"$(sed 's/^.*) //' "/proc/$pid/stat")"
now=$(date +%s.%N)
peak=$(sed -n 's/^VmHWM: *//p' "/proc/$pid/status")
x11_wait_exit "$pid" 10 || echo "the probe did not stop"
ticks=$((stat[11] + stat[12])) # utime + stime
hz=$(getconf CLK_TCK)
grep '^frames' "$work/out"
awk -v t="$ticks" -v hz="$hz" -v s="$start" -v n="$now" -v r="$ready" -v m="$peak" 'BEGIN {
    printf "start to first frame: %.0f ms\n", (r - s) * 1000
    printf "CPU: %.1f %% of a core (start included)\n", 100 * t / hz / (n - s)
    printf "peak memory: %s\n", m
}'
