#!/usr/bin/env bash
# SDL's crash on Wayland, shown again and again: each run starts sway on its headless output
# with no input device and Xwayland off (tests/window/x11_helpers.sh's wl_start), the program on
# Wayland under gdb, clicks Play through sway's virtual pointer (wl_input), then, while the fight
# waits, types short texts with wtype, each of which brings a virtual keyboard onto a seat that
# has none and takes it away again. A program that dies has its backtrace printed. It prints
# what each run did and "crashed in C of N runs"; it exits 0 (it shows, it does not judge), 1
# when a session could not be set up, 2 for wrong arguments. SDL 2.26 (Debian 12) and 2.32
# (Debian 13) crashed in xkb_keymap_key_get_syms_by_level, under the SDL2 layer's own handling
# of Wayland's events, without the layer's guard (platform/sdl2/sdl2_xkb.cpp).
#   scripts/sway-wtype-repro.sh [--runs N] [--texts M] PROGRAM WL_INPUT
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=SCRIPTDIR/../bench/bench_lib.sh
source "$top/bench/bench_lib.sh"
# shellcheck source=SCRIPTDIR/../tests/window/x11_helpers.sh
source "$top/tests/window/x11_helpers.sh"

runs=6 texts=30
bench_options 2 runs texts -- "$@"
program=${bench_operands[0]}
WL_INPUT=${bench_operands[1]}
x11_require sway wtype || exit 1
debugger=()
x11_require gdb 2>/dev/null && debugger=(gdb -q -batch -ex run -ex "bt 25" --args)
((${#debugger[@]})) || echo "no gdb: crashes are counted, without their backtraces"

crashed=0
for ((run = 1; run <= runs; run++)); do
    wl_start sway || exit 1
    wl_click_tools sway >/dev/null || exit 1
    wl_copy "$program"
    mkfifo "$work/stdin"
    exec 4<>"$work/stdin"
    "${wl_session[@]}" "${wl_program_env[@]}" "${debugger[@]}" "$wl_dir/$(basename "$program")" \
        <"$work/stdin" 4>&- >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    sleep 2 # the menu up, under gdb too
    wl_click sway 960 540 || exit 1
    x11_wait_line "$work/stdout" '^3\. Escape$' 20 || { echo "run $run: no fight" && exit 1; }
    outcome="played on through $texts texts"
    for ((text = 1; text <= texts; text++)); do
        # Texts of 1 to 8 letters, typed 1 to 20 ms apart after 1 to 30 ms: the keyboard is on
        # the seat for a few milliseconds, and the program may see it at any point of that.
        wl_run wtype -d $((1 + RANDOM % 20)) -s $((1 + RANDOM % 30)) \
            "$(printf abcdefgh | head -c $((1 + RANDOM % 8)))" 2>/dev/null
        sleep "0.0$((1 + RANDOM % 8))"
        if grep -q 'received signal\|terminated with signal' "$work/stdout" || x11_gone "$pid"; then
            outcome="crashed at text $text"
            crashed=$((crashed + 1))
            break
        fi
    done
    echo "run $run: $outcome"
    if [[ $outcome == crashed* ]]; then
        x11_wait_for 10 grep -q '^#[0-9]' "$work/stdout"
        grep -A 14 'received signal' "$work/stdout" | grep -E 'signal|^#' | sed 's/^/    /'
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
    exec 4>&-
    wl_stop
    rm -f "$work/stdin"
done
echo "crashed in $crashed of $runs runs"
