#!/usr/bin/env bash
# Every press counts once on real raylib, at the pointer's place: press_probe (a program of the
# layer) presses the left button at a moment of raylib's polls that the row names, in a private
# Xvfb, and checks what IsMouseButtonPressed and GetMousePosition say (see press_probe.cpp).
#   press_test.sh ROW PRESS_PROBE
# rows: at_poll_end quick_at_poll_end between_polls exposed_at_poll_end
set -u
case_name=$1
probe=$2
name=press_probe
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$(dirname "$0")/x11_helpers.sh"

x11_require Xvfb || fail "missing tool"
display=$(x11_start_xvfb "$work") || fail "no X server"
DISPLAY=$display timeout 30 "$probe" "$case_name" >"$work/stdout" 2>"$work/stderr"
status=$?
[[ $status == 0 ]] || fail "exit status $status"
echo "ok: $case_name"
