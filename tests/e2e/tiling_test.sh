#!/usr/bin/env bash
# A player on a tiling desktop, whose window manager never minimises, or on labwc, Raspberry Pi
# OS's stacking Wayland compositor: the program started in a terminal as its menu entry starts
# it, a held click on "Play", and the game must make way. Within a second of the fight's first
# turn menu in the terminal's record, the terminal is on the screen, uncovered, and has the
# keyboard: the fight is typed into whatever has the focus and read back from that record; on
# a tiling desktop the game's window is still on the screen, a tile beside the terminal, on
# labwc it is minimised. Then the game is ended the way the row says, and nothing of it may be
# left running.
#   tiling_test.sh ROW PROGRAM DESKTOP_ENTRY WL_SEAT
# PROGRAM is what the entry's Exec line starts; WL_SEAT is tests/window/wl_seat, the mouse and
# keyboard of a Wayland desktop that has none. A row is DESKTOP_TERMINAL_ENDING:
#   i3: i3 on an X server (Xvfb), with a configuration of its own; the terminal started from
#     here, so that the game finds i3 through the root window; clicks and keys from xdotool
#   sway: sway headless with Xwayland (the game on X: both backends prefer it), the terminal
#     started through sway (swaymsg exec), with sway's environment, as a launcher starts it;
#     clicks and keys from wl_seat, through sway's focus to Wayland and X windows alike
#   wayland: sway headless without Xwayland: the game on Wayland (the SDL2 layer only; raylib
#     needs X)
#   labwc, labwc4k: labwc headless with Xwayland (the game on X), its output at 1920 by 1080 or
#     3840 by 2160, windows placed at the middle of the screen; the terminal started with
#     labwc's environment (as its autostart wrote it down), as a launcher starts it; clicks,
#     keys and the task bar's view of the windows from wl_seat
#   terminals: xterm; lxterminal, one process for all its windows, one of them open before: the
#     lxterminal started for the game hands its command to that process and ends, and the
#     game's terminal is its second window, both named by the same _NET_WM_PID (on labwc both
#     Wayland windows); foot, Wayland's
#   close: the window manager's close on the game's window in the middle of the fight ends the
#     game within a second, status 0
#   escape: after the fight, a click on the game's tile (on labwc, the task bar's activate of
#     its window, which comes back full screen) and Escape end it, status 0
# The terminal records what the game writes through tee: neither lxterminal nor foot keeps a log.
# sway runs as an unprivileged user (nobody when the test runs as root; sway refuses root), with
# the terminal and the game, from copies in the test's folder (a build under /root is not theirs
# to read); the program needs nothing else of the build. labwc, which runs as root too, runs as
# the same player. sway's and labwc's Xwayland take the first free display from :0: with
# Xwayland, the compositor runs in mount and network namespaces of its own (root only), its
# /tmp private, so that its X server meets no other, nor its sockets another's.
# rows: i3_xterm_close i3_xterm_escape i3_lxterminal_close i3_lxterminal_escape
# rows: sway_foot_close sway_foot_escape sway_xterm_close sway_xterm_escape
# rows (sdl2): wayland_foot_close wayland_foot_escape
# rows: labwc_foot_close labwc_foot_escape labwc_lxterminal_close labwc_lxterminal_escape
# rows: labwc4k_foot_close labwc4k_lxterminal_close
set -u
case_name=$1
program=$2
entry=$3
wl_seat=$4
name=$(basename "$program")
# shellcheck source=SCRIPTDIR/../window/x11_helpers.sh
source "$(dirname "$0")/../window/x11_helpers.sh"

IFS=_ read -r desktop terminal ending <<<"$case_name"
case $desktop:$terminal in
i3:xterm | i3:lxterminal | sway:foot | sway:xterm | wayland:foot | labwc*:foot) ;;
labwc:lxterminal | labwc4k:lxterminal) ;;
*) fail "unknown row" ;;
esac
case $ending in
close | escape) ;;
*) fail "unknown row" ;;
esac
[[ $desktop == wayland && ${ARENA_BACKEND:-SDL2} == RAYLIB ]] &&
    fail "raylib needs X: this row is for the SDL2 layer"
# The compositor, when the desktop is a Wayland one, and its output's size.
compositor=
width=1920 height=1080
case $desktop in
sway | wayland) compositor=sway ;;
labwc) compositor=labwc ;;
labwc4k) compositor=labwc width=3840 height=2160 ;;
esac
# With Xwayland the compositor runs in namespaces of its own (below).
isolated=0
[[ $desktop == sway || $compositor == labwc ]] && isolated=1

grep -qx 'Terminal=true' "$entry" || fail "$entry does not ask for a terminal"
tools=(jq "$X11_SHOT" "$terminal" tee)
case $desktop in
i3) tools+=(Xvfb i3 i3-msg xdotool xprop) ;;
sway) tools+=(sway swaymsg grim "$wl_seat" Xwayland unshare nsenter xprop xwininfo) ;;
wayland) tools+=(sway swaymsg grim "$wl_seat") ;;
labwc*) tools+=(labwc wlr-randr grim "$wl_seat" Xwayland unshare nsenter xprop xwininfo) ;;
esac
((EUID != 0)) || tools+=(setpriv)
x11_require "${tools[@]}" || skip "$(x11_require "${tools[@]}" 2>&1)"
if ((isolated && EUID != 0)); then
    skip "$compositor's Xwayland runs in namespaces of its own here, which need root"
fi

# The player's folder: the copies of what the player's processes run, the terminal's record,
# the game's exit status, their home and runtime folders.
player=$work/player
{ mkdir -m 755 "$player" "$player/home" && mkdir -m 700 "$player/runtime"; } || fail "no folder"
cp "$program" "$player/$name" || fail "cannot copy the program"
game_program=$player/$name
# The game's processes: the test's copy of the program. Under an emulator (ARENA_EMULATOR) the
# copy is a wrapper that execs the emulator on the build's program, which other tests run too:
# the processes of the player's session that the emulator runs a program of the game's name in,
# by their command line (the wrapper's exec: the emulator, then the program; the process's own
# file is seen through another root where the session has a mount namespace of its own).
game_processes() {
    local process words
    if [[ -z ${ARENA_EMULATOR-} ]]; then
        pgrep -fx -- "$game_program"
        return
    fi
    for process in $(session_processes); do
        mapfile -d '' words 2>/dev/null <"/proc/$process/cmdline" || continue
        ((${#words[@]} == 2)) && [[ ${words[0]} == "${ARENA_EMULATOR%% *}" &&
            ${words[1]##*/} == "$name" ]] && echo "$process"
    done
    return 0
}
log=$player/terminal.log
fail_logs+=("$log")
title="Vorrhal terminal"
# A pixel of the terminal's background, clear of the text (no line of the fight is wider than a
# third of a tile): 32 64 96 on every terminal.
background="32 64 96"

# The terminal's command: the program run through sh only to write down its exit status, its
# output and error also into the record.
cat >"$player/play.sh" <<EOF
#!/bin/sh
{ "$game_program" 2>&1; echo \$? >"$player/status"; } | tee "$log"
EOF
chmod 755 "$player/play.sh"
# lxterminal takes its colours from its configuration only.
mkdir -p "$player/home/.config/lxterminal"
printf '[general]\nbgcolor=#204060\nfgcolor=#ffffff\n' \
    >"$player/home/.config/lxterminal/lxterminal.conf"
case $terminal in
xterm) terminal_command=(xterm -T "$title" -bg '#204060' -fg white -e "$player/play.sh") ;;
lxterminal) terminal_command=(lxterminal --title="$title" -e "$player/play.sh") ;;
foot)
    terminal_command=(foot --title="$title" -o colors.background=204060
        -o colors.foreground=ffffff "$player/play.sh")
    ;;
esac

# The desktop. A Wayland session's tools run through session, as the player, inside the
# compositor's namespaces when it has them (with Xwayland).
compositor_pid=
as_player=()
player_uid=$EUID
if ((EUID == 0)); then
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    player_uid=65534
fi
# A shell of the player's own: nobody's is nologin, which would end the idle lxterminal's window.
session_variables=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$player/home" LANG=C.UTF-8
    XDG_RUNTIME_DIR="$player/runtime" NO_AT_BRIDGE=1 SHELL=/bin/sh)
# A sanitizer build's settings reach the player's game too, its leak suppressions from a copy
# the player can read. On Wayland, SDL's Wayland driver and Mesa's EGL, which SDL unloads before
# the leak check can name it, keep allocations until exit: the X11 rows check the game's own.
cp "$X11_HELPERS_DIR/lsan.supp" "$player/lsan.supp" || fail "cannot copy the suppressions"
lsan_options="suppressions=$player/lsan.supp:print_suppressions=0"
[[ $desktop == wayland ]] && lsan_options+=:detect_leaks=0
session_variables+=(LSAN_OPTIONS="$lsan_options")
for variable in ASAN_OPTIONS UBSAN_OPTIONS; do
    [[ -n ${!variable:-} ]] && session_variables+=("$variable=${!variable}")
done
session() {
    local -a enter=()
    # The compositor's own root too: entering a mount namespace takes the namespace's, which is
    # not the chroot's where the test runs in one.
    ((isolated)) && enter=(nsenter --target "$compositor_pid" --mount --net --root --wd)
    "${enter[@]}" "${as_player[@]}" env -i "${session_variables[@]}" "$@"
}

# The processes of the Wayland session: those that run with its runtime folder, one a line.
session_processes() { x11_runtime_processes "$player/runtime"; }
# Ends what runs in the Wayland session, the compositor last, so that its namespaces go with it.
stop_session() {
    local process
    [[ -n $compositor_pid ]] || return 0
    for process in $(session_processes); do
        [[ $process == "$compositor_pid" ]] || kill -9 "$process" 2>/dev/null
    done
    kill "$compositor_pid" 2>/dev/null
    x11_wait_for 2 x11_gone "$compositor_pid" || kill -9 "$compositor_pid" 2>/dev/null
}
on_exit stop_session

sway_running() { session swaymsg -t get_version >/dev/null 2>&1; }
find_sway_sockets() {
    local socket
    for socket in "$player"/runtime/*; do
        case $socket in
        */sway-ipc.*.sock) sway_socket=$socket ;;
        */wayland-[0-9] | */wayland-[0-9][0-9]) wayland_socket=${socket##*/} ;;
        esac
    done
    [[ -n $sway_socket && -n $wayland_socket ]]
}
# labwc's autostart writes down the environment it gives what it starts, once it takes clients.
labwc_started() {
    [[ -s $player/labwc.env ]] || return 1
    mapfile -t labwc_variables <"$player/labwc.env"
}
labwc_running() { session wlr-randr >/dev/null 2>&1; }
# The compositor's X window manager has Xwayland's root: its check window is named there.
# Xwayland starts with the first X client, and a window mapped before the window manager took
# the root is never managed (under load, sway left the terminal, or the game, that came first
# unshown): the row's first X client is this query, which starts Xwayland and maps nothing.
x_wm_ready() {
    session xprop -display "$x_display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q 'window id'
}
start_compositor() {
    local xwayland=disable
    local -a isolate=() command
    [[ $desktop == sway ]] && xwayland=enable
    case $compositor in
    sway)
        printf 'output HEADLESS-1 mode 1920x1080\nxwayland %s\n' "$xwayland" \
            >"$player/sway.config"
        command=(sway -c "$player/sway.config")
        ;;
    labwc)
        # No panel, no menu: new windows in the middle of the screen.
        mkdir -p "$player/labwc"
        printf '%s\n' '<?xml version="1.0"?>' \
            '<labwc_config><placement><policy>center</policy></placement></labwc_config>' \
            >"$player/labwc/rc.xml"
        cat >"$player/labwc/autostart" <<END
#!/bin/sh
printf 'WAYLAND_DISPLAY=%s\nDISPLAY=%s\n' "\$WAYLAND_DISPLAY" "\$DISPLAY" >"$player/labwc.env.new" &&
    mv "$player/labwc.env.new" "$player/labwc.env"
END
        command=(labwc -C "$player/labwc")
        ;;
    esac
    cp "$wl_seat" "$player/wl_seat" || fail "cannot copy wl_seat"
    chown -R "$player_uid" "$player" || fail "cannot give the player its folder"
    chmod 711 "$work"
    if ((isolated)); then
        # A private /tmp, the test's folder in it where it was. The mounts are made private
        # first, so that none reaches the machine's; in a chroot, whose / is no mount point and
        # cannot be, they must be private already (scripts/test-chroot.sh makes them so).
        mkdir "$work/tmp"
        # shellcheck disable=SC2016 # that sh expands them
        isolate=(unshare --mount --propagation unchanged --net -- sh -c '
            { mount --make-rprivate / 2>/dev/null || ! grep -q " shared:" /proc/self/mountinfo; } &&
                mount -t tmpfs -o mode=1777 tmpfs "$1/tmp" || exit 1
            case $1 in
            /tmp/*) mkdir -p "$1/tmp/${1#/tmp/}" && mount --bind "$1" "$1/tmp/${1#/tmp/}" ||
                exit 1 ;;
            esac
            mount --rbind "$1/tmp" /tmp && shift && exec "$@"' sh "$work")
    fi
    "${isolate[@]}" "${as_player[@]}" env -i "${session_variables[@]}" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${command[@]}" \
        >"$work/compositor.log" 2>&1 </dev/null &
    compositor_pid=$!
    fail_logs+=("$work/compositor.log")
    if [[ $compositor == labwc ]]; then
        x11_wait_for 10 labwc_started || fail "labwc did not start"
        session_variables+=("${labwc_variables[@]}")
        x11_wait_for 10 labwc_running || fail "labwc does not answer"
        # The headless output comes at 1280 by 720.
        session wlr-randr --output HEADLESS-1 --custom-mode "${width}x$height" ||
            fail "labwc did not take the output's size"
        x_display=$(sed -n 's/^DISPLAY=//p' "$player/labwc.env")
        [[ -n $x_display ]] || fail "labwc names no X display"
        x11_wait_for 10 x_wm_ready || fail "labwc's X window manager is not up"
        return 0
    fi
    sway_socket=
    wayland_socket=
    x11_wait_for 10 find_sway_sockets || fail "sway did not start"
    session_variables+=(SWAYSOCK="$sway_socket" WAYLAND_DISPLAY="$wayland_socket")
    x11_wait_for 10 sway_running || fail "sway does not answer"
    [[ $desktop == sway ]] || return 0
    x11_wait_for 10 sway_x_display || fail "sway names no X display"
    x11_wait_for 10 x_wm_ready || fail "sway's X window manager is not up"
}
# sway_x_display: x_display is the display sway's Xwayland listens on, once it does: the first
# free one from :0 of sway's private /tmp, seen from inside its mount namespace.
sway_x_display() {
    local socket
    socket=$(session sh -c 'ls -d /tmp/.X11-unix/X* 2>/dev/null' | head -n 1)
    [[ -n $socket ]] || return 1
    x_display=:${socket##*/X}
}

if [[ $desktop == i3 ]]; then
    e2e_start_xvfb
    x11_start_wm "$work" "$display" i3 || fail "no window manager"
    wm_msg() { DISPLAY=$display timeout 5 i3-msg "$@"; }
    shot() { x11_screenshot "$display" "$1"; }
else
    start_compositor
    wm_msg() { session timeout 5 swaymsg "$@"; }
    shot() { session grim -t ppm "$1"; }
    # The player's mouse and keyboard, there before the game and for as long as the row lasts,
    # as a player's are. On SDL 2.26 the game on Wayland was seen to die of SIGSEGV inside SDL
    # when the seat's first keyboard appeared under its window (wtype's, in 2 runs of 6).
    mkfifo "$work/input.in"
    exec 5<>"$work/input.in"
    session "$player/wl_seat" "$width" "$height" <"$work/input.in" 5>&- >"$work/input.out" \
        2>"$work/input.err" &
    fail_logs+=("$work/input.err")
fi
# input COMMAND...: one command each to wl_seat, waited for until the compositor has it; its
# answer is the input_commands'th "ok", counted in the answers (a subshell's commands count too).
input_commands=0
input() {
    local command
    for command in "$@"; do
        input_commands=$(($(grep -c '^ok$' "$work/input.out") + 1))
        echo "$command" >&5
        x11_wait_line "$work/input.out" '^ok$' 5 "$input_commands" ||
            fail "wl_seat did not take '$command': $(cat "$work/input.err")"
    done
}
# list_windows: the windows labwc lists to task bars, as wl_seat prints them, into
# $work/windows: "STATES TITLE" a line.
list_windows() {
    input windows
    awk -v n="$input_commands" '/^ok$/ { oks++; next } oks == n - 1 && sub(/^window /, "")' \
        "$work/input.out" >"$work/windows"
}
# listed TITLE [STATE]: in the last list, a window so titled, in that state if one is named.
listed() {
    awk -v title="$1" -v state="${2-}" '{ states = $1; name = $0; sub(/^[^ ]+ /, "", name) }
        name == title && (state == "" || index("," states ",", "," state ",")) { found = 1 }
        END { exit !found }' "$work/windows"
}
# window_there NAME: the window manager has a window of that name.
window_there() {
    if [[ $compositor == labwc ]]; then
        list_windows && listed "$1"
    else
        node "$1" >/dev/null
    fi
}
# scale "X Y R G B"...: those pixels of a 1920 by 1080 screen, where the game draws them on
# this one, into the array scaled.
scale() {
    local pixel x y colour
    scaled=()
    for pixel in "$@"; do
        read -r x y colour <<<"$pixel"
        scaled+=("$((x * width / 1920)) $((y * height / 1080)) $colour")
    done
}
click() {
    if [[ $desktop == i3 ]]; then
        x11_held_click "$display" "$1" "$2"
    else
        input "move $1 $2" press
        sleep 0.1
        input release
    fi
}

# wm_tree JQ_OPTION... FILTER: the window manager's tree (i3's and sway's alike) through jq, where
# FILTER has windows: the tree's nodes that hold a client's window (an X window, or a Wayland
# one's process), tiled or floating.
wm_tree() {
    wm_msg -t get_tree | jq "${@:1:$#-1}" \
        "def windows: .. | objects | select(.window? != null or .pid? != null); ${*: -1}"
}
# node NAME: the tree's node of the window named NAME.
# shellcheck disable=SC2016 # jq's variable
node() { wm_tree -c --arg name "$1" 'first(windows | select(.name == $name))' | grep .; }
focused_name() {
    wm_msg -t get_tree | jq -r 'first(.. | objects | select(.focused? == true)) | .name'
}

# type_lines LINE...: each line and Return, typed into whatever has the focus.
type_lines() {
    local line
    for line in "$@"; do
        if [[ $desktop == i3 ]]; then
            DISPLAY=$display timeout 5 xdotool type --delay 20 "$line"$'\n'
        else
            input "type $line" "key Return"
        fi
    done
}
press_escape() {
    if [[ $desktop == i3 ]]; then
        x11_key "$display" Escape
    else
        input "key Escape"
    fi
}

# windows: the windows the window manager has, one a line, for a failure's message.
windows() {
    if [[ $compositor == labwc ]]; then
        list_windows && cat "$work/windows"
        return
    fi
    wm_tree -r 'windows |
        "\(.name): \(.rect.x) \(.rect.y) \(.rect.width)x\(.rect.height), full screen \(
        .fullscreen_mode), focused \(.focused)"'
}

# unshown: for a failure's message, the X windows that Xwayland shows mapped and managed
# (WM_STATE Normal, which the compositor's X window manager sets as it maps one) but that the
# compositor does not list: windows it lost, as wlroots' Xwayland handling can when a window's
# first picture reaches it before the window's serial (scripts/sway-xwayland-repro.sh shows it
# without the game).
unshown() {
    local window name names found=
    [[ -n ${x_display-} ]] || return 0
    if [[ $compositor == labwc ]]; then
        list_windows && names=$(sed 's/^[^ ]* //' "$work/windows")
    else
        names=$(wm_tree -r 'windows | .name')
    fi
    while read -r window name; do
        grep -qxF -- "$name" <<<"$names" || found+=" $window '$name'"
    done < <(x11_managed_windows "$x_display" session)
    [[ -z $found ]] ||
        echo "; Xwayland shows mapped and managed, but $compositor never showed:$found"
}

# The terminal, as a launcher starts it: from here on i3, through sway on sway, with labwc's
# environment on labwc. lxterminal's first window, open before, is the player's own; the game's
# terminal is then its second.
run_terminal() {
    if [[ $desktop == i3 ]]; then
        HOME=$player/home XDG_CONFIG_HOME=$player/home/.config NO_AT_BRIDGE=1 DISPLAY=$display \
            "$@" >>"$work/terminal.out" 2>&1 </dev/null &
        return 0
    fi
    printf '#!/bin/sh\nexec' >"$player/terminal.sh"
    printf ' %q' "$@" >>"$player/terminal.sh"
    chmod 755 "$player/terminal.sh"
    if [[ $compositor == labwc ]]; then
        session "$player/terminal.sh" >>"$work/terminal.out" 2>&1 </dev/null &
    else
        wm_msg exec "$player/terminal.sh" >/dev/null || fail "sway did not start the terminal"
    fi
}
fail_logs+=("$work/terminal.out")
if [[ $terminal == lxterminal ]]; then
    run_terminal lxterminal --title="idle terminal"
    x11_wait_for 10 window_there "idle terminal" ||
        fail "no first lxterminal window; windows:" $'\n'"$(windows)"
fi
run_terminal "${terminal_command[@]}"
x11_wait_for 15 window_there "$title" ||
    fail "no terminal window$(unshown); windows:" $'\n'"$(windows)"

# The menu, on the screen.
scale "${menu_pixels[@]}"
menu_at_size=("${scaled[@]}")
menu_shown() { shot "$player/menu.ppm" && x11_has_pixels "$player/menu.ppm" "${menu_at_size[@]}"; }
x11_wait_for 15 menu_shown ||
    fail "menu not shown as expected (pixel in Play: $(x11_pixel "$player/menu.ppm" 850 480));" \
        "the game's processes '$(game_processes)', its exit status" \
        "'$(cat "$player/status" 2>/dev/null)'$(unshown); windows:" $'\n'"$(windows)"
if [[ $compositor == labwc ]]; then
    window_there "Combat Vorrhal" || fail "labwc lists no window for the game"
    game_pid=$(game_processes | head -n 1)
elif ! game_node=$(node "Combat Vorrhal"); then
    fail "the window manager has no window for the game"
elif [[ $desktop == wayland ]]; then
    game_pid=$(jq -r '.pid' <<<"$game_node")
    game_criteria="[pid=$game_pid]"
else
    game_window=$(jq -r '.window' <<<"$game_node")
    if [[ $desktop == i3 ]]; then
        game_pid=$(x11_window_pid "$display" "$game_window")
    else
        game_pid=$(jq -r '.pid' <<<"$game_node")
    fi
    game_criteria="[id=$game_window]"
fi
[[ $game_pid =~ ^[0-9]+$ ]] || fail "the game's window names no process"
pid=$game_pid # ended by the clean-up if still there

count() { tr -d '\r' <"$log" | grep -cE -- "$1"; }
has_count() { (($(count "$2") >= $1)); }
wait_count() { x11_wait_for 10 has_count "$1" "$2" || fail "the terminal never showed $1 x '$2'"; }
# The two times the rows hold the game to, a second each: the terminal in front after the first
# turn menu, the game's end after the close. They are the program's speed on the machine it runs
# on; under an emulator (ARENA_EMULATOR: an arm64 build run by qemu-user) they are the emulator's,
# and only what happens, in its order, is held to them, within 10 s. The times are printed
# either way.
speed_bound_ms=1000
[[ -z ${ARENA_EMULATOR-} ]] || speed_bound_ms=10000
# ms_since TIME: milliseconds from TIME (an EPOCHREALTIME) to now.
ms_since() {
    local now=$EPOCHREALTIME
    echo $(((${now//[.,]/} - ${1//[.,]/}) / 1000))
}

# The terminal in front: it has the keyboard, its background shows on the screen, and the game's
# window is a tile beside it on the screen; seen_at is when the screenshot that showed it was
# taken. What is not so yet is in $not_yet. One look at the tree and one screenshot each time:
# the sooner a look ends, the nearer seen_at is to what it saw.
not_yet=
terminal_in_front() {
    local focus focused window x y w h game full float gx gy gw gh
    if [[ $compositor == labwc ]]; then
        terminal_in_front_on_labwc
        return
    fi
    IFS=$'\t' read -r focus focused window x y w h game full float gx gy gw gh <<<"$(
        # shellcheck disable=SC2016 # jq's variables
        wm_tree -r --arg terminal "$title" '
            [windows] as $windows |
            (first($windows[] | select(.name == $terminal)) // null) as $t |
            (first($windows[] | select(.name == "Combat Vorrhal")) // null) as $g |
            [(first(.. | objects | select(.focused? == true)) | .name), ($t.focused // false),
                ($t.window // 0), ($t.rect // {x: 0, y: 0, width: 0, height: 0} |
                .x, .y, .width, .height), ($g != null), ($g.fullscreen_mode // 0),
                ($g.type == "floating_con" or $g.floating == "auto_on" or
                    $g.floating == "user_on"),
                ($g.rect // {x: 0, y: 0, width: 0, height: 0} | .x, .y, .width, .height)] |
            @tsv')"
    if [[ $focused != true ]]; then
        not_yet="the focus is on '$focus'"
        return 1
    fi
    if [[ $desktop == i3 && $(x11_active_window "$display") != "$window" ]]; then
        not_yet="the active window is $(x11_active_window "$display"), not the terminal"
        return 1
    fi
    if [[ $game != true ]]; then
        not_yet="the game's window is gone"
        return 1
    fi
    if ((full != 0)) || [[ $float == true ]] ||
        ! ((gw > 0 && gh > 0 && gx >= 0 && gy >= 0 && gx + gw <= 1920 && gy + gh <= 1080)) ||
        ! ((gx >= x + w || gx + gw <= x || gy >= y + h || gy + gh <= y)); then
        not_yet="the game's window is not a tile beside the terminal (full screen $full,"
        not_yet+=" floating $float, at $gx $gy ${gw}x$gh, the terminal at $x $y ${w}x$h)"
        return 1
    fi
    shot "$player/fight.ppm" || return 1
    seen_at=$EPOCHREALTIME
    terminal_pixel="$((x + w * 3 / 4)) $((y + h / 2))"
    # shellcheck disable=SC2086 # X and Y
    if ! x11_has_pixels "$player/fight.ppm" "$terminal_pixel $background"; then
        not_yet="the terminal is not shown: at $terminal_pixel, $(x11_pixel "$player/fight.ppm" \
            $terminal_pixel) instead of its background ($background)"
        return 1
    fi
    # What the window manager says is not yet what the screen shows (sway lays out anew once its
    # clients have drawn at their new sizes): the game's tile, on the screen, is not the
    # terminal's.
    game_pixel="$((gx + gw / 2)) $((gy + gh / 2))"
    # shellcheck disable=SC2086 # X and Y
    if [[ $(x11_pixel "$player/fight.ppm" $game_pixel) == "$background" ]]; then
        not_yet="the terminal's background where the game's tile is ($game_pixel)"
        return 1
    fi
    game_rect="$gx $gy $gw $gh"
}
# On labwc, the stacking desktop: the terminal active, the game's window minimised, and the
# terminal's background at the middle of the screen, where its window lies, right of the text.
terminal_in_front_on_labwc() {
    local pixel="$((width / 2 + 150)) $((height / 2))"
    list_windows
    if ! listed "$title" activated; then
        not_yet="the terminal is not the active window: $(tr '\n' ';' <"$work/windows")"
        return 1
    fi
    if ! listed "Combat Vorrhal" minimized; then
        not_yet="the game's window is not minimised: $(tr '\n' ';' <"$work/windows")"
        return 1
    fi
    shot "$player/fight.ppm" || return 1
    seen_at=$EPOCHREALTIME
    # shellcheck disable=SC2086 # X and Y
    if ! x11_has_pixels "$player/fight.ppm" "$pixel $background"; then
        not_yet="the terminal is not shown: at $pixel, $(x11_pixel "$player/fight.ppm" $pixel)"
        not_yet+=" instead of its background ($background)"
        return 1
    fi
}
# Within speed_bound_ms of SINCE, as the screen showed it: looked at until a look that began that
# long after SINCE; in_front_ms is then when it was seen.
in_front_in_time() {
    local since=$1 started
    in_front_ms=
    while :; do
        started=$(ms_since "$since")
        if terminal_in_front; then
            in_front_ms=$(((${seen_at//[.,]/} - ${since//[.,]/}) / 1000))
            ((in_front_ms <= speed_bound_ms)) && return 0
            not_yet="it was first seen $in_front_ms ms after"
            return 1
        fi
        ((started < speed_bound_ms)) || return 1
    done
}

click $((width / 2)) $((height / 2))
wait_count 1 '^3\. Escape'
menu_at=$EPOCHREALTIME
in_front_in_time "$menu_at" ||
    fail "the terminal is not in front $speed_bound_ms ms after the first turn menu: $not_yet"
echo "the terminal in front $in_front_ms ms after the first turn menu was seen"

# The fight, typed as a person types it: the spell book, Fire Ball, then a number the menu does
# not offer. Enemies cannot take the hero's 65 health and shield in these three passes.
type_lines 1
wait_count 6 '^Combinaison : '
wait_count 2 '^3\. Escape'
type_lines 2 '0 1 0'
wait_count 1 '^Tovin le dieu casts Fire Ball$'
wait_count 3 '^3\. Escape'

# The game has ended, with status 0, and nothing of it runs.
ended_well() {
    x11_wait_for 5 test -s "$player/status" || fail "no exit status 5 s after the game ended"
    [[ $(cat "$player/status") == 0 ]] || fail "exit status '$(cat "$player/status")'"
    local left
    left=$(game_processes)
    [[ -z $left ]] || fail "processes of the game left: $left"
}

if [[ $ending == close ]]; then
    if [[ $compositor == labwc ]]; then
        input "close Combat Vorrhal"
    else
        wm_msg "$game_criteria kill" >/dev/null ||
            fail "the window manager did not close the window"
    fi
    closed_at=$EPOCHREALTIME
    x11_wait_for -every 20 10 x11_gone "$game_pid" ||
        fail "the game still runs 10 s after the close"
    ended_ms=$(ms_since "$closed_at")
    ((ended_ms <= speed_bound_ms)) || fail "the game ended $ended_ms ms after the close, not at once"
    ended_well
    echo "ok: $name $case_name (ended $ended_ms ms after the close)"
    exit 0
fi

type_lines 4
# The pass ends with Arzkalin's third turn, and with it the fight.
wait_count 3 "^Arzkalin (casts|fails) "
# The end of the fight, shown in the terminal, which still has the keyboard.
terminal_in_front || fail "after the fight: $not_yet"
x11_alive "$game_pid" || fail "the game ended with the fight"

# On labwc: the game's window active, full screen, and black where the menu and the terminal
# were (scale gave the pixels).
game_back() {
    list_windows && listed "Combat Vorrhal" activated && listed "Combat Vorrhal" fullscreen &&
        ! listed "Combat Vorrhal" minimized && shot "$player/back.ppm" &&
        x11_has_pixels "$player/back.ppm" "${scaled[@]}" \
            "$((width / 2 + 150)) $((height / 2)) 0 0 0"
}
if [[ $compositor == labwc ]]; then
    # Brought back as a task bar brings it, full screen and black: drawn after the fight, the
    # game lives on past it; it has the keyboard.
    input "activate Combat Vorrhal"
    scale "${black_pixels[@]}"
    x11_wait_for 5 game_back || fail "the game's window did not come back full screen and black:" \
        "$(tr '\n' ';' <"$work/windows")"
    press_escape
    x11_wait_for 5 x11_gone "$game_pid" || fail "the game still runs 5 s after Escape"
    ended_well
    (($(count '^3\. Escape') == 3)) || fail "the fight did not end at 4"
    echo "ok: $name $case_name"
    exit 0
fi
# A click on the game's tile gives it the keyboard, as on any tile.
read -r gx gy gw gh <<<"$game_rect"
click $((gx + gw / 2)) $((gy + gh / 2))
game_focused() { node "Combat Vorrhal" | jq -e '.focused' >/dev/null; }
x11_wait_for 5 game_focused || fail "a click on the game's tile left the focus on '$(focused_name)'"
press_escape
x11_wait_for 5 x11_gone "$game_pid" || fail "the game still runs 5 s after Escape"
ended_well
(($(count '^3\. Escape') == 3)) || fail "the fight did not end at 4"
echo "ok: $name $case_name"
