#!/usr/bin/env bash
# Hostile input, end to end: each row runs the real program in a private Xvfb, clicks "Play",
# gives the fight some input nobody should type, and checks that the screens are exact up to
# the bad input, the fight ends, the window stays usable, and a close request then ends the
# program with status 0 (no signal, no hang). A few rows fault the window instead.
#   hostile_input_test.sh ROW PROGRAM DATA_DIR CLOSE_REQUEST PING_PROBE, ROW one of the rows:
# rows: empty closed dev_null random_megabyte nul_bytes crlf huge_number negative_number
# rows: bad_targets word_at_menu word_in_casting word_at_target end_mid_combination
# rows: endless_nines endless_zeros no_display close_in_menu close_during_fight server_gone
set -u
case_name=$1
program=$2
data=$3
close_request=$4
ping_probe=$5
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

# What the fight reads in each row, and the transcript it must print (as arena_basic prints
# it; see expected_transcript). first_turn: the first turn menu, then the fight ends at once
# and Arzkalin still takes its turn in that pass.
stdin_kind="file"
transcript=first_turn
case $case_name in
empty) : >"$work/input" ;;
closed) stdin_kind=closed ;;
dev_null) stdin_kind=dev_null ;;
random_megabyte) perl -e 'srand(7); print map { chr(int(rand(256))) } 1 .. 1048576' >"$work/input" ;;
nul_bytes) printf '\0\0\0\n2 0 1 0\n' >"$work/input" ;;
crlf) printf "2 0 1 0\r\n0\r\n" >"$work/input" && transcript=../fight ;;
huge_number) printf '99999999999999999999\n2 0 1 0\n' >"$work/input" ;;
negative_number) printf -- '-2147483648\n2 0 1 0\n' >"$work/input" ;;
bad_targets) printf '2 0 0 0 9 -1 99999999999 7\n5\n1\n0\n' >"$work/input" && transcript=bad_targets ;;
word_at_menu) printf 'flee\n2 0 1 0\n' >"$work/input" ;;
word_in_casting) printf '2 up 0 1 0\n0\n' >"$work/input" && transcript=word_in_casting ;;
word_at_target) printf '2 0 0 0 9 xyz\n1\n0\n' >"$work/input" && transcript=word_at_target ;;
end_mid_combination) printf '2 0 0' >"$work/input" && transcript=end_mid_combination ;;
endless_nines) stdin_kind=endless && endless=9 ;;
endless_zeros) stdin_kind=endless && endless=0 ;;
no_display | close_in_menu | close_during_fight | server_gone) stdin_kind=special ;;
*) fail "unknown row" ;;
esac

start_with_input() {
    case $stdin_kind in
    file) DISPLAY=$display "$program" <"$work/input" >"$work/stdout" 2>"$work/stderr" & ;;
    closed) DISPLAY=$display "$program" <&- >"$work/stdout" 2>"$work/stderr" & ;;
    dev_null) DISPLAY=$display "$program" </dev/null >"$work/stdout" 2>"$work/stderr" & ;;
    endless)
        # A process substitution keeps $! the program's own pid.
        DISPLAY=$display "$program" < <(yes "$endless") >"$work/stdout" 2>"$work/stderr" &
        ;;
    esac
    pid=$!
}

play_and_close() {
    e2e_wait_menu
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    # The fight is over when the window shows the empty menu again.
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    # Still running after the fight and a click. What else the click did shows in the
    # transcript, complete once the Escape after it has ended the program.
    x11_held_click "$display" 960 540
    e2e_expect_running "after the fight and a click"
    x11_key "$display" Escape
    e2e_expect_clean_exit 5
    expected_transcript "$data/hostile/$transcript.expected" >"$work/expected"
    compare_transcript "$work/expected" "$work/stdout"
}

case $stdin_kind in
special) ;;
*)
    e2e_start_xvfb
    start_with_input
    play_and_close
    echo "ok: $name $case_name"
    exit 0
    ;;
esac

case $case_name in
no_display)
    # The same line on every backend.
    absent=$(x11_unused_display) || fail "no unused display number"
    for where in unset nowhere; do
        if [[ $where == unset ]]; then
            want="Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)"
            env -u DISPLAY -u WAYLAND_DISPLAY "$program" </dev/null >"$work/stdout" 2>"$work/stderr"
        else
            want="Combat Vorrhal: cannot open a window: no display (cannot connect to DISPLAY=$absent)"
            env -u WAYLAND_DISPLAY DISPLAY="$absent" "$program" </dev/null >"$work/stdout" \
                2>"$work/stderr"
        fi
        status=$?
        [[ $status == 1 ]] || fail "display $where: exit status $status, expected 1"
        [[ ! -s $work/stdout ]] || fail "display $where: wrote to standard output"
        [[ $(cat "$work/stderr") == "$want" ]] ||
            fail "display $where: expected the one line '$want'"
    done
    ;;
close_in_menu)
    [[ -x $close_request ]] || fail "no close_request tool"
    e2e_start_xvfb
    e2e_start_program "$program"
    e2e_wait_menu
    window=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "window gone"
    DISPLAY=$display "$close_request" "$window" || fail "could not send the close request"
    e2e_expect_clean_exit 5
    [[ ! -s $work/stdout ]] || fail "wrote to standard output"
    ;;
close_during_fight)
    [[ -x $close_request ]] || fail "no close_request tool"
    e2e_start_xvfb
    e2e_start_program "$program"
    e2e_wait_menu
    window=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "window gone"
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    # The fight's read polls the window while it waits: the close ends that read as the end of
    # input would, and the program with it.
    DISPLAY=$display "$close_request" "$window" || fail "could not send the close request"
    e2e_expect_clean_exit 1
    transcript=first_turn
    expected_transcript "$data/hostile/$transcript.expected" >"$work/expected"
    compare_transcript "$work/expected" "$work/stdout"
    ;;
server_gone)
    e2e_start_xvfb
    e2e_start_program "$program"
    e2e_wait_menu
    x11_stop_xvfb "$work"
    x11_wait_exit "$pid" 5 || fail "still running 5 s after the X server went away"
    pid=
    [[ $X11_EXIT_STATUS != 0 ]] || fail "exit status 0 although the display was lost"
    ((X11_EXIT_STATUS < 128)) || fail "ended by signal $((X11_EXIT_STATUS - 128))"
    [[ $(wc -l <"$work/stderr") == 1 ]] || fail "expected one line on stderr"
    ;;
esac
echo "ok: $name $case_name"
