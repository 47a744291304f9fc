#!/usr/bin/env bash
# A player at a desktop: the program started as its menu entry starts it, in a terminal (xterm),
# under a real window manager. A held click on "Play" must hand the screen and the keyboard to
# the terminal: the fight is typed into whatever has the focus, as a person types, and read
# from the terminal's own record of what it showed. Then the game is ended the way the row
# says, and nothing of it may be left running.
#   desktop_test.sh ROW PROGRAM DESKTOP_ENTRY PING_PROBE
# PROGRAM is what the entry's Exec line starts (arena or arena_basic); the window's class must
# be the entry's StartupWMClass. A row is WM_ENDING:
#   escape: after the fight, bring the window back (as a task bar does) and press Escape
#   close_window: after the fight, close the minimised window through the window manager
#   close_terminal: after the fight, close the terminal
#   close_terminal_in_fight: close the terminal while the fight waits for the player
#   revive_and_close: while the fight waits for the player, bring the window back, move the
#     pointer over it and close it through the window manager: the game must end at once, as at
#     the end of input, and the window manager must never have taken it for hung (its prompt to
#     kill a window that does not answer never runs)
# rows: openbox_escape openbox_close_terminal metacity_close_window metacity_close_terminal_in_fight
# rows: kwin_revive_and_close xfwm4_revive_and_close
set -u
case_name=$1
program=$2
entry=$3
ping_probe=$4
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

wm=${case_name%%_*}
ending=${case_name#*_}
case $wm:$ending in
openbox:* | metacity:* | kwin:* | xfwm4:*) ;;
*) fail "unknown row" ;;
esac
case $ending in
escape | close_window | close_terminal | close_terminal_in_fight | revive_and_close) ;;
*) fail "unknown row" ;;
esac

terminal_pid=
watcher_pid=

x11_require xterm xprop wmctrl pgrep || fail "missing tool"
grep -qx 'Terminal=true' "$entry" || fail "$entry does not ask for a terminal"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $wm_class ]] || fail "$entry names no StartupWMClass"

e2e_start_xvfb
x11_start_wm "$work" "$display" "$wm" || fail "no window manager"
# Every kill prompt the window manager runs while the row lasts, in $prompts.
prompts=$work/prompts
if [[ $ending == revive_and_close ]]; then
    x11_watch_prompts "$display" "$wm" "$prompts" 120 &
    watcher_pid=$!
fi

# The terminal's record of everything it showed: the fight's output and the echo of the keys.
log=$work/terminal.log
fail_logs+=("$log")
# The terminal runs the program through sh only to write down its exit status.
# shellcheck disable=SC2016 # sh expands them
DISPLAY=$display xterm -geometry 80x30+0+0 -bg '#204060' -fg white -l -lf "$log" \
    -e sh -c '"$1"; echo $? >"$0"' "$work/status" "$program" >"$work/terminal.out" 2>&1 &
terminal_pid=$!
# A search can meet a window that goes away under it (the window manager's own come and go)
# and then give up: search again until the terminal's window is there.
find_terminal() {
    terminal_window=$(DISPLAY=$display timeout 5 xdotool search --onlyvisible --pid \
        "$terminal_pid" 2>/dev/null | head -n 1)
    [[ -n $terminal_window ]]
}
x11_wait_for 15 find_terminal || fail "no terminal window"
e2e_wait_menu 15
game=$(x11_wait_window "$display" "Combat Vorrhal")
game_pid=$(x11_window_pid "$display" "$game")
[[ -n $game_pid ]] || fail "the game's window names no process"
pid=$game_pid # the terminal's child's child, ended by the clean-up if still there

# What task bars and docks read: the class that groups the window with its entry, the icon.
class=$(DISPLAY=$display timeout 5 xprop -id "$game" -notype WM_CLASS | sed -n 's/^WM_CLASS = //p')
[[ $class == "\"$wm_class\", \"$wm_class\"" ]] ||
    fail "window class $class, the entry's StartupWMClass is '$wm_class'"
DISPLAY=$display timeout 5 xprop -id "$game" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
    fail "the window has no 64 by 64 icon"

# count PATTERN: lines of the terminal's record matching the extended regular expression.
count() { tr -d '\r' <"$log" | grep -cE -- "$1"; }
# wait_count N PATTERN: waits until N such lines are there.
has_count() { (($(count "$2") >= $1)); }
wait_count() { x11_wait_for 10 has_count "$1" "$2" || fail "the terminal never showed $1 x '$2'"; }
terminal_in_front() {
    [[ $(x11_active_window "$display") == "$terminal_window" ]] &&
        [[ $(x11_window_state "$display" "$game") == Iconic ]]
}
# A pixel of the terminal's background, clear of the text: the terminal is on screen.
terminal_pixel="440 200 32 64 96"

x11_held_click "$display" 960 540
x11_wait_for 10 terminal_in_front ||
    fail "the terminal did not come to the front (active window $(x11_active_window "$display"), game window $(x11_window_state "$display" "$game"))"
wait_count 1 '^3\. Escape'
x11_wait_pixels "$display" "$work/fight.ppm" 5 "$terminal_pixel" || fail "the terminal is not shown"

# The fight, typed as a person types it: the spell book, Fire Ball, then a number the menu does
# not offer. Enemies cannot take the hero's 65 health and shield in these three passes.
DISPLAY=$display timeout 5 xdotool type --delay 20 $'1\n'
wait_count 6 '^Combinaison : '
wait_count 2 '^3\. Escape'
DISPLAY=$display timeout 5 xdotool type --delay 20 $'2\n0 1 0\n'
wait_count 1 '^Tovin le dieu casts Fire Ball$'
wait_count 3 '^3\. Escape'

close_terminal() {
    DISPLAY=$display timeout 5 wmctrl -i -c "$terminal_window"
    x11_wait_exit "$terminal_pid" 5 || fail "the terminal is still open"
    terminal_pid=
    x11_wait_for 5 x11_gone "$game_pid" || fail "the game outlived its terminal"
}

if [[ $ending == close_terminal_in_fight ]]; then
    close_terminal
    echo "ok: $name $case_name"
    exit 0
fi

game_in_front() {
    [[ $(x11_active_window "$display") == "$game" ]] &&
        [[ $(x11_window_state "$display" "$game") == Normal ]]
}
# since_close: milliseconds since the close.
since_close() {
    local now=$EPOCHREALTIME
    echo $(((${now//[.,]/} - ${closed_at//[.,]/}) / 1000))
}
# ended_or_prompted: true once the game has ended (then ended_ms is its time after the close, to
# the wait's tenth of a second) or a kill prompt has run (prompt_at says when).
ended_ms=
ended_or_prompted() {
    if x11_gone "$game_pid"; then
        ended_ms=$(since_close)
    elif [[ -s $prompts ]]; then
        prompt_at=" ($(since_close) ms after the close)"
    else
        return 1
    fi
}
prompt_at=
prompt_check() {
    [[ ! -s $prompts ]] ||
        fail "$wm took the game for hung and offered to kill it$prompt_at: $(cat "$prompts")"
}

if [[ $ending == revive_and_close ]]; then
    # The lines the fight has shown before the close, the last one complete.
    shown=$(tr -d '\r' <"$log" | wc -l)
    # As a task bar brings it back, and a person's pointer over it.
    DISPLAY=$display timeout 5 xdotool windowactivate "$game"
    x11_wait_for 5 game_in_front ||
        fail "the window did not come back (active window $(x11_active_window "$display"), game window $(x11_window_state "$display" "$game"))"
    DISPLAY=$display timeout 5 xdotool mousemove 700 300 sleep 0.1 mousemove 1200 800 sleep 0.1 \
        mousemove 960 700
    DISPLAY=$display timeout 5 wmctrl -i -c "$game"
    closed_at=$EPOCHREALTIME
    # A window manager gives a window that does not answer about 5 s before it offers to kill
    # it: waiting longer lets a hung game show as the prompt it brings.
    x11_wait_for 10 ended_or_prompted
    prompt_check
    [[ -n $ended_ms ]] || fail "the game still runs 10 s after the close"
    ((ended_ms <= 1000)) || fail "the game ended $ended_ms ms after the close, not at once"
    x11_wait_exit "$terminal_pid" 5 || fail "the terminal is still open 5 s after the game ended"
    terminal_pid=
    [[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "exit status '$(cat "$work/status")'"
    # The fight ended as at the end of input: the rest of that pass, the enemies' turns, and
    # neither the hero's move nor the next pass.
    extra=$(tr -d '\r' <"$log" | tail -n +$((shown + 1)) |
        grep -vE "^\$|^[^ ]+'s turn\$|^[^ ]+ (casts|fails) [A-Z][a-z]+( [A-Z][a-z]+)?\$")
    [[ -z $extra ]] || fail "after the close, the terminal showed: $extra"
    left=$(x11_display_processes "$display" "(^|/)$name( |\$)")
    [[ -z $left ]] || fail "processes of the game left: $left"
    kill "$watcher_pid" 2>/dev/null
    wait "$watcher_pid" 2>/dev/null
    watcher_pid=
    prompt_check
    echo "ok: $name $case_name (ended $ended_ms ms after the close)"
    exit 0
fi

DISPLAY=$display timeout 5 xdotool type --delay 20 $'4\n'
# The pass ends with Arzkalin's third turn, and with it the fight.
wait_count 3 "^Arzkalin (casts|fails) "
# The game still runs, minimised behind the terminal: checked once the terminal is seen, and
# first when it is not, to name what went wrong.
behind_terminal() {
    e2e_expect_running "after the fight" "$game"
    terminal_in_front || fail "the terminal did not stay in front after the fight"
}
x11_wait_pixels "$display" "$work/after.ppm" 2 "$terminal_pixel" ||
    { behind_terminal && fail "the end of the fight is not shown"; }
behind_terminal
# That the fight ended at 4 is read from the record once the game has ended: a next turn would
# print its menu at once, before the game takes the ending's Escape or close.
fight_ended_at_4() {
    (($(count '^3\. Escape') == 3)) || fail "the fight did not end at 4"
}

case $ending in
escape)
    DISPLAY=$display timeout 5 xdotool windowactivate "$game"
    # Drawn after the fight: the game lives on past it.
    x11_wait_pixels "$display" "$work/back.ppm" 5 "${black_pixels[@]}" "440 200 0 0 0" ||
        { fight_ended_at_4 && fail "the window did not come back full screen and black"; }
    x11_key "$display" Escape
    ;;
close_window) DISPLAY=$display timeout 5 wmctrl -i -c "$game" ;;
close_terminal)
    close_terminal
    fight_ended_at_4
    echo "ok: $name $case_name"
    exit 0
    ;;
esac

# The terminal closes once the program it runs has ended.
x11_wait_exit "$terminal_pid" 5 || fail "still running 5 s after the game was closed"
terminal_pid=
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "exit status '$(cat "$work/status")'"
x11_alive "$game_pid" && fail "the game is still running"
fight_ended_at_4
echo "ok: $name $case_name"
