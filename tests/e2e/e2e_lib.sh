# Shared pieces of the end-to-end tests: a private X server, the program under test with its
# standard input and output in files, and transcript comparison. Source it after setting
# `name` (the program's file name) and `case_name`.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../window/x11_helpers.sh
source "$here/../window/x11_helpers.sh"

work=$(mktemp -d)
pid=
display=
e2e_cleanup() {
    [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null
    exec 4>&-
    x11_stop_xvfb "$work"
    rm -rf "$work"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL ($name $case_name): $*" >&2
    [[ -s $work/stdout ]] && { echo "--- stdout:" >&2; head -c 20000 "$work/stdout" >&2; }
    [[ -s $work/stderr ]] && { echo "--- stderr:" >&2; cat "$work/stderr" >&2; }
    [[ -n ${e2e_extra_log:-} && -s ${e2e_extra_log:-} ]] &&
        { echo "--- $(basename "$e2e_extra_log"):" >&2; cat "$e2e_extra_log" >&2; }
    exit 1
}

e2e_start_xvfb() {
    x11_require Xvfb xdotool xwd convert od || exit 1
    display=$(x11_start_xvfb "$work") || fail "no X server"
}

# Inside each menu button but clear of its label, between the buttons, and far corners.
menu_pixels=("850 480 0 121 241" "905 620 130 130 130" "905 730 230 41 55"
    "960 611 0 0 0" "5 5 0 0 0" "1914 1074 0 0 0" "1100 540 0 0 0")
# The window after a fight: black where the buttons and the health bar were.
black_pixels=("850 480 0 0 0" "905 730 0 0 0" "25 25 0 0 0" "895 540 0 0 0")

# e2e_start_program COMMAND...: starts the program (or a tool running it) on $display with
# standard input from the fifo $work/stdin (x11_start_program), so the fight waits for what the
# test types.
e2e_start_program() {
    x11_start_program "$work" "$display" "$@"
    pid=$X11_PROGRAM_PID
}
type_line() { printf '%s\n' "$1" >&4; }

# e2e_wait_menu [SECONDS]: waits for the window titled "Combat Vorrhal" and its menu.
e2e_wait_menu() {
    x11_wait_window "$display" "Combat Vorrhal" "${1:-10}" >/dev/null ||
        fail "no window titled Combat Vorrhal"
    x11_wait_pixels "$display" "$work/menu.ppm" "${1:-5}" "${menu_pixels[@]}" ||
        fail "menu not shown as expected (pixel in Play: $(x11_pixel "$work/menu.ppm" 850 480))"
}

# e2e_expect_clean_exit: after a close request, the program ends with status 0 and nothing
# on standard error.
e2e_expect_clean_exit() {
    x11_wait_exit "$pid" "${1:-5}" || fail "still running ${1:-5} s after the close request"
    pid=
    [[ $X11_EXIT_STATUS == 0 ]] || fail "exit status $X11_EXIT_STATUS"
    [[ ! -s $work/stderr ]] || fail "wrote to standard error"
}

# expected_transcript FILE: FILE as arena_basic prints it, or as arena does, which writes the
# hero's health before and after the arena's 5-health toll and then fights with 45 of 50.
expected_transcript() {
    if [[ $name == arena ]]; then
        printf '50/50\n45/50\n'
        sed 's#^Health: 50/50$#Health: 45/50#' "$1"
    else
        cat "$1"
    fi
}

# compare_transcript EXPECTED ACTUAL: line by line; a line of EXPECTED that starts with "~" is
# an extended regular expression (for what the enemies' random draws decide).
compare_transcript() {
    local n=0 want got
    local -a got_lines
    mapfile -t got_lines <"$2"
    while IFS= read -r want || [[ -n $want ]]; do
        got=${got_lines[n]-"<end of output>"}
        n=$((n + 1))
        if [[ $want == "~"* ]]; then
            [[ $got =~ ^${want:1}$ ]] || fail "line $n: '$got' does not match '${want:1}'"
        elif [[ $got != "$want" ]]; then
            fail "line $n: expected '$want', got '$got'"
        fi
    done <"$1"
    ((${#got_lines[@]} == n)) || fail "output has ${#got_lines[@]} lines, expected $n"
}
