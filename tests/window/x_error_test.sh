#!/usr/bin/env bash
# The game's X error handler on its own (x_error_probe) in a private Xvfb: BadWindow and
# BadDrawable on a window of another client pass; the same errors on a window of the process's
# own connection, and any other error, even on a resource of another client, print one line and
# end the process with status 1.
# Usage: x_error_test.sh ROW X_ERROR_PROBE, ROW one of:
# rows: foreign own own_drawable value foreign_access
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"
case_name=${1:?row} probe=${2:?probe}
x11_require Xvfb timeout || skip "missing tool"

# The error each fatal row provokes, as Xlib names it, and the request's major opcode.
case $case_name in
foreign) error= ;;
own) error="BadWindow \(invalid Window parameter\)" request=8 ;; # MapWindow
own_drawable) error="BadDrawable \(invalid Pixmap or Window parameter\)" request=14 ;; # GetGeometry
value) error="BadValue \(integer parameter out of range for operation\)" request=1 ;; # CreateWindow
foreign_access) error="BadAccess \(attempt to access private resource denied\)" request=2 ;; # ChangeWindowAttributes
*) fail "unknown row" ;;
esac

display=$(x11_start_xvfb "$work" 640x480x24) || fail "no X server"
DISPLAY=$display timeout 20 "$probe" "$case_name" >"$work/stdout" 2>"$work/stderr"
status=$?
resource=$(sed -n '1s/^resource \(0x[0-9a-f]*\)$/\1/p' "$work/stdout")
[[ -n $resource ]] || fail "the probe named no resource"
if [[ -z $error ]]; then
    [[ $status == 0 ]] || fail "status $status, expected 0"
    [[ $(sed -n 2p "$work/stdout") == "3 of 3 errors passed" ]] || fail "not every error passed"
    [[ ! -s $work/stderr ]] || fail "wrote to standard error"
else
    [[ $status == 1 ]] || fail "status $status, expected 1"
    [[ $(wc -l <"$work/stdout") == 1 ]] || fail "lived on after the error"
    [[ $(wc -l <"$work/stderr") == 1 ]] || fail "expected exactly one line on standard error"
    grep -Eqx "Combat Vorrhal: X error: $error \(request $request\.0, resource $resource\)" \
        "$work/stderr" || fail "not the line expected"
fi
echo "$case_name: all checks passed"
