#!/usr/bin/env bash
# The window while the console fight waits for the player, end to end in a private Xvfb: at each
# kind of read of a fight the window answers a window manager's pings, and a close request
# (WM_DELETE_WINDOW) or Escape in the window ends the fight at that read exactly as the end of
# input would, and then the program, with status 0.
#   window_alive_test.sh ROW PROGRAM DATA_DIR PING_PROBE CLOSE_REQUEST
# A row is ACTION_READ: ACTION ping (three pings, each answered within a second), close (the
# close request) or escape (the key); READ the read the fight waits at: turn_menu (the turn's
# menu), casting (a combination begun, the next code awaited) or target (the target list).
# rows: ping_turn_menu ping_casting ping_target
# rows: close_turn_menu close_casting close_target
# rows: escape_turn_menu escape_casting escape_target
# rows: ping_outside_fight
# ping_outside_fight pings the menu before the fight and the black window after it.
set -u
case_name=$1
program=$2
data=$3
ping_probe=$4
close_request=$5
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"
[[ -d $data ]] || fail "no data directory $data"
[[ -x $ping_probe && -x $close_request ]] || fail "no ping_probe or close_request tool"

action=${case_name%%_*}
read_kind=${case_name#*_}
case $action:$read_kind in
ping:outside_fight | ping:turn_menu | ping:casting | ping:target) ;;
close:turn_menu | close:casting | close:target) ;;
escape:turn_menu | escape:casting | escape:target) ;;
*) fail "unknown row" ;;
esac

window=
trips=()

# ping_thrice WHERE: three pings in a row, each answered within 1000 ms; the round trips are
# kept for the last line.
ping_thrice() {
    local i trip
    for ((i = 1; i <= 3; i++)); do
        trip=$(DISPLAY=$display timeout 10 "$ping_probe" "$window" 1000 2>"$work/ping.err") ||
            fail "$1: ping $i: $(cat "$work/ping.err")"
        trips+=("$trip")
    done
}

# start_program: the program on $display, its input the fifo on descriptor 4 (closing it is the
# end of its input); then its menu.
start_program() {
    e2e_start_program "$program"
    e2e_wait_menu
    window=$(x11_wait_window "$display" "Combat Vorrhal" 5) || fail "window gone"
}

# reach_read: from the menu, clicks Play and types what leads the fight to the row's read, and
# returns once the fight waits there. Where the read prints a list first, the barrier is the
# list whole, up to the blank line that ends it (each line is a write of its own); where it
# prints nothing, the input being all read. Nothing in between handles the window's events, so
# whatever the window gets afterwards is for that read, and the fight prints nothing more until
# it is given more input.
reach_read() {
    x11_held_click "$display" 960 540
    x11_wait_end "$work/stdout" $'3. Escape\n\n' 5 || fail "no turn menu after clicking Play"
    case $read_kind in
    casting)
        # Four spells begin with 0 (up): after "2" and "0" the casting asks for more.
        type_line 2
        x11_wait_input_taken 5 || fail "the turn menu did not read the 2"
        type_line 0
        x11_wait_input_taken 5 || fail "the casting did not read the 0"
        ;;
    target)
        # Tailwind CSS (0 0 0, ended by 9 as Bubble begins the same) strikes one enemy, asked for.
        type_line "2 0 0 0 9"
        x11_wait_input_taken 5 || fail "the fight did not read the combination"
        x11_wait_end "$work/stdout" $'1, Coindithaï\n\n' 5 || fail "no target list"
        ;;
    esac
}

# end_program: the fight ended, the window black, a close request ends the program cleanly.
end_program() {
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    DISPLAY=$display "$close_request" "$window" || fail "could not send the close request"
    e2e_expect_clean_exit 5
}

# expect_nothing_left: the program's window is gone from the server, and no process of the
# program's (one that inherited its input) still holds the fifo.
window_gone() { ! DISPLAY=$display xwininfo -id "$window" >/dev/null 2>&1; }
expect_nothing_left() {
    local holders
    x11_wait_for 2 window_gone || fail "the window outlived the program"
    exec 4>&- # the test's own hold on the fifo
    holders=$(find /proc/[0-9]*/fd -maxdepth 1 -lname "$work/stdin" 2>/dev/null)
    [[ -z $holders ]] || fail "processes left holding the program's input: $holders"
}

# normalised FILE: the transcript with what the enemies' draws decide made alike. Which enemy
# plays when, and everything the hero does, is the same in every run; which spell an enemy
# picks and whether it lands is drawn, and so are the hero's health and shield once an enemy has
# struck (the hero cannot die in these fights, so the draws never change their course). From
# the first enemy spell on, those lines lose their drawn part; everything before, and every
# other line, must match exactly. The hero is the only one whose maxima are 50 and 20.
normalised() {
    local enemy_spell='^(Arzkalin|Coindithaï) (casts|fails) (Tsunami|Rolling Rock|Lightning|Bubble)$'
    sed -E "/$enemy_spell/,\$ {
        s/$enemy_spell/\\1 plays a spell/
        s#^Health: [0-9]+/50\$#Health: drawn/50#
        s#^Shield: [0-9]+/20\$#Shield: drawn/20#
    }" "$1"
}

e2e_start_xvfb
x11_require perl xwininfo || fail "missing tool"

if [[ $read_kind == outside_fight ]]; then
    start_program
    ping_thrice "the menu"
    x11_held_click "$display" 960 540
    x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "no turn menu after clicking Play"
    type_line 4 # no action of the menu: the fight ends
    x11_wait_pixels "$display" "$work/after.ppm" 10 "${black_pixels[@]}" ||
        fail "the fight did not end, or the window is not black after it"
    ping_thrice "after the fight"
    DISPLAY=$display "$close_request" "$window" || fail "could not send the close request"
    e2e_expect_clean_exit 5
    expect_nothing_left
    echo "ok: $name $case_name, round trips ${trips[*]} ms"
    exit 0
fi

if [[ $action == ping ]]; then
    start_program
    reach_read
    cp "$work/stdout" "$work/before_pings"
    ping_thrice "$read_kind"
    # The answers came from the read's wait: whatever the pings made the program print is there.
    cmp -s "$work/before_pings" "$work/stdout" || fail "the pings made the fight print something"
    # And the fight goes on from that read: the end of input ends it.
    exec 4>&-
    end_program
    expect_nothing_left
    echo "ok: $name $case_name, round trips ${trips[*]} ms"
    exit 0
fi

# close and escape: first what the same input followed by the end of input prints.
start_program
reach_read
exec 4>&-
end_program
mkdir "$work/reference"
mv "$work/stdout" "$work/stdin" "$work/reference/"
fail_logs+=("$work/reference/stdout")

start_program
reach_read
if [[ $action == close ]]; then
    DISPLAY=$display "$close_request" "$window" || fail "could not send the close request"
else
    x11_key "$display" Escape # the pointer is still on the window, where Play was
fi
e2e_expect_clean_exit 1
expect_nothing_left
normalised "$work/reference/stdout" >"$work/expected"
normalised "$work/stdout" >"$work/got"
diff "$work/expected" "$work/got" >"$work/diff" ||
    fail "not what the end of input prints at that read (normalised, expected <, got >):
$(cat "$work/diff")"
echo "ok: $name $case_name, $(wc -l <"$work/stdout") lines as at the end of input"
