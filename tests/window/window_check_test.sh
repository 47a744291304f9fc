#!/usr/bin/env bash
# The display checks around real raylib's InitWindow (window_check_probe): one clear line and
# status 1 without an X display, without OpenGL (GLX), when raylib crashes while opening its
# window or opens none; silence and status 0 with a display that has OpenGL.
# Usage: window_check_test.sh WINDOW_CHECK_PROBE
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"
probe=${1:?probe}
x11_require Xvfb timeout || skip "missing tool"

run_case() { # WHAT STATUS STDOUT STDERR COMMAND...
    local what=$1 want_status=$2 want_out=$3 want_err=$4 status
    shift 4
    timeout 20 "$@" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status == "$want_status" && $(cat "$work/out") == "$want_out" &&
        $(cat "$work/err") == "$want_err" ]] ||
        fail "$what: status $status, stdout '$(cat "$work/out")', stderr '$(cat "$work/err")'"
}

absent=$(x11_unused_display) || fail "no unused display number"
run_case "DISPLAY unset" 1 "" \
    "Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)" \
    env -u DISPLAY "$probe"
run_case "DISPLAY empty" 1 "" \
    "Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)" \
    env DISPLAY= "$probe"
run_case "DISPLAY=$absent" 1 "" \
    "Combat Vorrhal: cannot open a window: no display (cannot connect to DISPLAY=$absent)" \
    env DISPLAY="$absent" "$probe"

display=$(x11_start_xvfb "$work") || fail "no X server"
run_case "DISPLAY=$display (running)" 0 "display ok" "" env DISPLAY="$display" "$probe"
run_case "crash in InitWindow" 1 "" \
    "Combat Vorrhal: cannot open a window: no usable OpenGL on DISPLAY=$display (GLX could not make raylib's window)" \
    env DISPLAY="$display" "$probe" crash
run_case "no window after InitWindow" 1 "" \
    "Combat Vorrhal: cannot open a window: raylib could not start on DISPLAY=$display" \
    env DISPLAY="$display" "$probe" not-ready
x11_stop_xvfb "$work"

for server in "1920x1080x24 -extension GLX" 1920x1080x8; do
    # shellcheck disable=SC2086 # the screen and Xvfb's arguments
    display=$(x11_start_xvfb "$work" $server) || fail "no X server"
    run_case "Xvfb $server" 1 "" \
        "Combat Vorrhal: cannot open a window: no OpenGL on DISPLAY=$display (the X server has no GLX extension)" \
        env DISPLAY="$display" "$probe"
    x11_stop_xvfb "$work"
done

echo "all checks passed"
