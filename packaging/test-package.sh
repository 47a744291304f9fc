#!/usr/bin/env bash
# The Debian package end to end: builds it (build-deb.sh), checks it with lintian and its
# contents and dependencies, installs it, validates the installed desktop entries and
# metainfo, plays one short fight with each installed program in a private Xvfb, started from
# its desktop entry's Exec line, and removes the package again, also when a step fails.
#   test-package.sh [BUILD_DIR]   (default: build-deb). Needs root or sudo; no display, no stdin.
# A combat-vorrhal package installed before the run is replaced, and removed at the end.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/packaging
build=${1:-$root/build-deb}
package=combat-vorrhal

sudo=()
if (($(id -u) != 0)); then
    sudo=(sudo)
fi

work=$(mktemp -d)
game_pid=
xvfb_pid=

remove_package() {
    if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *" ok installed" ]]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$package" >/dev/null
    fi
}

cleanup() {
    local status=$?
    set +e
    [[ -n $game_pid ]] && kill -9 "$game_pid" 2>/dev/null
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    if ! remove_package; then
        echo "FAIL: could not remove $package" >&2
        status=1
    fi
    rm -rf "$work"
    if ((status == 0)); then
        echo "package test: passed"
    else
        echo "package test: FAILED" >&2
    fi
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step() { echo "== $*"; }

# --- Build and look at the .deb ---------------------------------------------------------------
step "building the package"
"$here/build-deb.sh" "$build" </dev/null
version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
deb=$build/${package}_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no package at $deb"
"$here/install-packages.sh" "$here/packages-test.txt"

step "lintian"
# Every tag, down to the informational and pedantic ones, fails; the few that are so on purpose
# are overridden, with their reasons, in packaging/lintian-overrides.
lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" || fail "lintian found tags"

step "contents"
expected_files=(
    ./usr/games/arena
    ./usr/games/arena_basic
    ./usr/share/applications/io.github.combat_vorrhal.Arena.desktop
    ./usr/share/applications/io.github.combat_vorrhal.ArenaBasic.desktop
    ./usr/share/doc/combat-vorrhal/changelog.Debian.gz
    ./usr/share/doc/combat-vorrhal/copyright
    ./usr/share/icons/hicolor/scalable/apps/io.github.combat_vorrhal.Arena.svg
    ./usr/share/lintian/overrides/combat-vorrhal
    ./usr/share/man/man6/arena.6.gz
    ./usr/share/man/man6/arena_basic.6.gz
    ./usr/share/metainfo/io.github.combat_vorrhal.Arena.metainfo.xml
)
actual_files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
diff <(printf '%s\n' "${expected_files[@]}" | sort) <(echo "$actual_files") ||
    fail "the package's files differ from the expected list (< expected, > in the package)"

mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
# Every library the programs load must be in Depends, through the package that ships it here;
# the font is found at run time, so it must be named too.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
grep -qx fonts-dejavu-core <<<"$depends_names" || fail "Depends does not name fonts-dejavu-core"
for program in arena arena_basic; do
    binary=$work/tree/usr/games/$program
    loaded=$(ldd "$binary")
    while read -r library; do
        path=$(awk -v lib="$library" '$1 == lib && $2 == "=>" {print $3}' <<<"$loaded")
        [[ -n $path && $path == /* ]] || fail "$program needs $library, which is not found"
        # With /lib a link to /usr/lib, dpkg knows a file by the path its package ships.
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null) ||
            fail "no Debian package ships $library ($path)"
        owner=$(head -n 1 <<<"$owner" | cut -d: -f1)
        grep -qx "$owner" <<<"$depends_names" ||
            fail "$program needs $library from $owner, which Depends does not name"
    done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
# Debian's hardening (dpkg-buildflags, hardening=+all), as hardening-check finds it: these five
# on every release. Debian 13's flags ask for control-flow protection too, but hardening-check
# finds it in no program there, Debian's own included: glibc's start files lack its marking.
for program in arena arena_basic; do
    report=$(hardening-check "$work/tree/usr/games/$program") || true
    echo "$report"
    for feature in "Position Independent Executable" "Stack protected" \
        "Fortify Source functions" "Read-only relocations" "Immediate binding"; do
        grep -q "^ $feature: yes" <<<"$report" || fail "hardening-check: $program: $feature"
    done
done
# The SVG also shows up in software centres; appstreamcli checks the metainfo with its
# launchables and icon in the package's own tree.
appstreamcli validate-tree --no-net "$work/tree" || fail "appstreamcli validate-tree"

# --- Install and validate the installed files --------------------------------------------------
step "installing"
remove_package # a package left by an earlier run would make apt-get skip this build
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "$deb" </dev/null
[[ $(dpkg-query -W -f='${Status}' "$package") == "install ok installed" ]] || fail "not installed"

apps=/usr/share/applications
desktop-file-validate "$apps/io.github.combat_vorrhal.Arena.desktop" \
    "$apps/io.github.combat_vorrhal.ArenaBasic.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/io.github.combat_vorrhal.Arena.metainfo.xml ||
    fail "appstreamcli validate"
for page in arena arena_basic; do
    [[ $(man -w 6 "$page") == /usr/share/man/man6/$page.6.gz ]] || fail "man 6 $page not found"
done

# --- Play the installed programs ----------------------------------------------------------------
step "starting Xvfb"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
# -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" \
    2>&1 </dev/null &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
    grep -qx '[0-9][0-9]*' "$work/display" && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
grep -qx '[0-9][0-9]*' "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

# Counts the lines of FILE that are exactly LINE.
count_lines() { grep -cxF -- "$2" "$1" || true; }

# Waits up to SECONDS for FILE to hold at least N lines that are exactly LINE.
wait_lines() {
    local file=$1 line=$2 n=$3 i
    for ((i = 0; i < $4 * 10; i++)); do
        (($(count_lines "$file" "$line") >= n)) && return 0
        sleep 0.1
    done
    return 1
}

# entry_command ENTRY: the desktop entry's Exec line, checked to start a program of the package.
entry_command() {
    local exec_line
    exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p;T;q}' "$1")
    [[ -n $exec_line ]] || fail "$1 has no Exec line"
    [[ $exec_line != *%* ]] || fail "$1: unexpected field code in '$exec_line'"
    [[ $(dpkg -S "${exec_line%% *}" 2>/dev/null) == "$package: ${exec_line%% *}" ]] ||
        fail "$1 runs ${exec_line%% *}, which is not the package's"
    echo "$exec_line"
}

# play ENTRY HEAD...: starts the program of the desktop entry ENTRY through its Exec line, clicks
# Play, fights (Fire Ball, then a number the turn menu does not offer), closes the window with
# Escape and checks the transcript: its first lines must be HEAD.
play() {
    local entry=$apps/$1 out=$work/$1
    shift
    local -a head=("$@") command
    mkdir "$out"
    read -ra command <<<"$(entry_command "$entry")"
    step "playing ${command[0]} (from $(basename "$entry"))"

    # The fight reads whitespace-separated numbers: cast 0 1 0 (Fire Ball), then 0 at the next
    # turn menu ends the fight.
    printf '2 0 1 0\n0\n' >"$out/stdin"
    "${command[@]}" <"$out/stdin" >"$out/stdout" 2>"$out/stderr" &
    game_pid=$!

    local window
    window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Combat Vorrhal$' |
        head -n 1) || true
    [[ -n $window ]] || fail "no window titled Combat Vorrhal"
    # The window opens small and then goes full screen: click only once it covers the screen.
    local i
    local geometry
    for ((i = 0; i < 100; i++)); do
        geometry=$(timeout 5 xdotool getwindowgeometry "$window" 2>/dev/null) || true
        [[ $geometry == *"Geometry: 1920x1080"* ]] && break
        sleep 0.1
    done
    # A click the game has not taken (it polls the button once a frame) is tried again; once
    # the fight runs, clicks do nothing.
    for ((i = 0; i < 5; i++)); do
        timeout 5 xdotool mousemove 960 540 mousedown 1 sleep 0.1 mouseup 1 || true
        wait_lines "$out/stdout" "3. Escape" 1 3 && break
    done
    wait_lines "$out/stdout" "3. Escape" 2 10 || fail "the fight did not reach its second turn" \
        "menu; stdout:"$'\n'"$(cat "$out/stdout")"$'\n'"stderr:"$'\n'"$(cat "$out/stderr")"

    # Escape closes the window once the fight is over; a key pressed while the game still
    # finishes the fight's last step waits in its queue, and one that got lost is pressed again.
    local status=
    for ((i = 0; i < 5 && ${#status} == 0; i++)); do
        timeout 5 xdotool key Escape || true
        for ((t = 0; t < 30; t++)); do
            if ! kill -0 "$game_pid" 2>/dev/null; then
                status=0
                wait "$game_pid" || status=$?
                break
            fi
            sleep 0.1
        done
    done
    [[ -n $status ]] || fail "${command[0]} still runs after Escape"
    game_pid=
    [[ $status == 0 ]] || fail "${command[0]} exited with status $status;" \
        "stderr:"$'\n'"$(cat "$out/stderr")"
    [[ ! -s $out/stderr ]] || fail "${command[0]} wrote to stderr:"$'\n'"$(cat "$out/stderr")"

    local -a lines
    mapfile -t lines <"$out/stdout"
    for ((i = 0; i < ${#head[@]}; i++)); do
        [[ ${lines[i]-} == "${head[i]}" ]] ||
            fail "${command[0]}: line $((i + 1)) is '${lines[i]-}', expected '${head[i]}'"
    done
    for line in "Tovin le dieu casts Fire Ball" "Arzkalin's turn"; do
        grep -qxF -- "$line" "$out/stdout" || fail "${command[0]}: no line '$line' in the fight"
    done
    echo "ok: ${command[0]}"
}

play io.github.combat_vorrhal.ArenaBasic.desktop "" "Tovin le dieu" "Mage" "Xp: 0" \
    "Health: 50/50"
# arena first prints the health bar's two values: before and after entering the arena.
play io.github.combat_vorrhal.Arena.desktop "50/50" "45/50" "" "Tovin le dieu" "Mage" "Xp: 0" \
    "Health: 45/50"

# A player at a desktop: each installed entry's program started in a terminal, as the entry asks,
# under a window manager; the terminal must get the screen and the keys once Play is clicked.
desktop_test=$(cd "$(dirname "$0")/.." && pwd)/tests/e2e/desktop_test.sh
for entry_row in io.github.combat_vorrhal.Arena.desktop:openbox_escape \
    io.github.combat_vorrhal.ArenaBasic.desktop:metacity_close_window; do
    entry=$apps/${entry_row%%:*}
    step "playing $(basename "$entry") from a terminal under ${entry_row#*:}"
    bash "$desktop_test" "${entry_row#*:}" "$(entry_command "$entry")" "$entry" ||
        fail "playing $(basename "$entry") from a desktop"
done
