#!/usr/bin/env bash
# The Debian package end to end: builds it (build-deb.sh), checks it with lintian and its
# contents, dependencies and hardening, then checks it unpacked in a throwaway root: the
# desktop entries, metainfo and manual pages validated, and each program played there as its
# entry starts it (a fight compared line for line, and the entry's command in a terminal under
# a window manager). It installs the package system-wide, checks and plays the installed
# entries and removes it again (also when a step fails) only in CI (CI=true) or when no
# package named combat-vorrhal is installed: a player's installed game is left as it is.
#   test-package.sh [BUILD_DIR [TEST_BUILD]]   (default: build-deb). TEST_BUILD is a build
#   folder of the test suite, whose tools the end-to-end scripts use (tests/window/ping_probe,
#   tests/x11_shot); without it, those are built here in a throwaway test build. Needs root or
#   sudo; no display, no stdin. ARENA_STEP=build only builds the package twice and compares the
#   two; ARENA_STEP=run does the rest with the package built (test.sh builds ahead).
#   DEB_HOST_ARCH=ARCH tests the package build-deb.sh cross-builds for ARCH (arm64), with
#   TEST_BUILD a cross build of the suite too: the programs of the package and of the suite are
#   then run through qemu-user (qemu-CPU-static), which is what installing that package with apt
#   here and playing it amounts to on a machine of another architecture.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/packaging
build=$(realpath -m -- "${1:-$root/build-deb}") # apt-get takes a .deb by a path with a slash
test_build=${2:-}
if [[ -n $test_build ]]; then
    test_build=$(realpath -e -- "$test_build")
fi
package=combat-vorrhal
native=$(dpkg --print-architecture)
arch=${DEB_HOST_ARCH:-$native}
# emulated PROGRAM: the path to run PROGRAM by: itself for this machine's architecture; for a
# foreign package a wrapper of the same name in a folder of its own that starts it through the
# emulator.
emulator=
if [[ $arch != "$native" ]]; then
    emulator=qemu-$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)-static
fi
emulated() {
    local dir
    if [[ -z $emulator ]]; then
        echo "$1"
        return 0
    fi
    dir=$(mktemp -d "$work/emulated.XXXXXX")
    printf '#!/bin/sh\nexec %s %q "$@"\n' "$emulator" "$1" >"$dir/${1##*/}"
    chmod 755 "$dir" "$dir/${1##*/}"
    echo "$dir/${1##*/}"
}
part=${ARENA_STEP:-}
[[ $part == "" || $part == build || $part == run ]] ||
    { echo "test-package.sh: ARENA_STEP must be build or run, not '$part'" >&2 && exit 2; }
e2e=$root/tests/e2e
# The package is built on the SDL2 layer; the end-to-end scripts want to know.
export ARENA_BACKEND=SDL2

sudo=()
if (($(id -u) != 0)); then
    sudo=(sudo)
fi

installed() { [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *" ok installed" ]]; }
system_wide=0
if [[ $part != build ]] && { [[ ${CI:-} == true ]] || ! installed; }; then
    system_wide=1
fi

work=$(mktemp -d)
rebuild_dir= # the second build's tree, when it is outside $work

remove_package() {
    if installed; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$package" >/dev/null
    fi
}

cleanup() {
    local status=$?
    set +e
    if ((system_wide)) && ! remove_package; then
        echo "FAIL: could not remove $package" >&2
        status=1
    fi
    rm -rf "$work" ${rebuild_dir:+"$rebuild_dir"}
    local what="package test"
    [[ $part == build ]] && what="package build"
    if ((status == 0)); then
        echo "$what: passed"
    else
        echo "$what: FAILED" >&2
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
version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
deb=$build/${package}_${version}_$arch.deb
# build_twice: the package built, then built again elsewhere: the same bytes.
build_twice() {
    step "building the package"
    rm -f "$deb"
    "$here/build-deb.sh" "$build" </dev/null
    [[ -f $deb ]] || fail "no package at $deb"
    "$root/scripts/install-deps.sh" package

    step "reproducible: the same sources built again elsewhere, later, under another umask, TZ," \
        "locale"
    # As Debian's reproducible-builds checks do: the whole tree in another folder, built there at
    # another time (the first build took longer than the clock's second), on another file system
    # where there is one (/dev/shm), as sizes on disk differ between file systems, into a build
    # folder of another name, with another umask, time zone and locale.
    elsewhere=$work/elsewhere
    if [[ -d /dev/shm && -w /dev/shm && $(stat -f -c %T /dev/shm) != "$(stat -f -c %T "$root")" ]]; then
        rebuild_dir=$(mktemp -d /dev/shm/combat-vorrhal-rebuild.XXXXXX)
        elsewhere=$rebuild_dir
    fi
    mkdir -p "$elsewhere"
    tar -C "$root" --exclude='./.git' --exclude='./build*' -cf - . | tar -C "$elsewhere" -xf -
    (umask 077 && TZ='<+14>-14' LC_ALL=C "$elsewhere/packaging/build-deb.sh" "$elsewhere/build-again") \
        </dev/null >"$work/rebuild.log" 2>&1 ||
        { cat "$work/rebuild.log" >&2 && fail "the second build failed"; }
    again=$elsewhere/build-again/$(basename "$deb")
    if ! cmp -s "$deb" "$again"; then
        # diffoscope names what differs, down to the file inside data.tar and the ELF section; its
        # report is cut at about 60 kB, enough for a few files' differences.
        diffoscope --text - --text-color never --max-text-report-size 60000 "$deb" "$again" >&2 ||
            true
        fail "built again in $elsewhere, the package is not the same bytes (what differs is above)"
    fi
    echo "the same bytes, built again in $elsewhere"
    rm -rf "$elsewhere"
}

if [[ $part == run ]]; then
    [[ -f $deb ]] || fail "no package at $deb (ARENA_STEP=run needs the build of ARENA_STEP=build)"
    "$root/scripts/install-deps.sh" package
else
    build_twice
fi
[[ $part != build ]] || exit 0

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
    # What the loader finds, as ldd shows it: the program's own loader (its PT_INTERP) lists it,
    # through the emulator for a foreign package.
    interpreter=$(readelf -l "$binary" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
    [[ -n $interpreter ]] || fail "$program names no program interpreter"
    loaded=$($emulator "$interpreter" --list "$binary") || fail "$interpreter cannot load $program"
    while read -r library; do
        # "NAME => PATH", or the loader by its path alone (arm64's programs name it too).
        path=$(awk -v lib="$library" '{ n = split($1, part, "/") }
            $1 == lib && $2 == "=>" { print $3; exit }
            n > 1 && part[n] == lib { print $1; exit }' <<<"$loaded")
        [[ -n $path && $path == /* ]] || fail "$program needs $library, which is not found"
        # With /lib a link to /usr/lib, dpkg knows a file by the path its package ships; the
        # lines on diversions (libc6's of the loader's /lib path) name no owner.
        owner=$({ dpkg -S "$path"; dpkg -S "$(readlink -f "$path")"; } 2>/dev/null |
            grep -v '^diversion by ' | head -n 1 | cut -d: -f1) || true
        [[ -n $owner ]] || fail "no Debian package ships $library ($path)"
        grep -qx "$owner" <<<"$depends_names" ||
            fail "$program needs $library from $owner, which Depends does not name"
    done < <(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
# Debian's hardening (dpkg-buildflags, hardening=+all), as hardening-check finds it: these five
# on every release and architecture, and on arm64 branch protection (-mbranch-protection).
# Debian 13's flags for amd64 ask for control-flow protection too, but hardening-check finds it
# in no program there, Debian's own included: glibc's start files lack its marking.
features=("Position Independent Executable" "Stack protected" "Fortify Source functions"
    "Read-only relocations" "Immediate binding")
[[ $arch != arm64 ]] || features+=("Branch Protection")
for program in arena arena_basic; do
    report=$(hardening-check "$work/tree/usr/games/$program") || true
    echo "$report"
    for feature in "${features[@]}"; do
        grep -q "^ $feature: yes" <<<"$report" || fail "hardening-check: $program: $feature"
    done
done
# The SVG also shows up in software centres; appstreamcli checks the metainfo with its
# launchables and icon in the package's own tree.
appstreamcli validate-tree --no-net "$work/tree" || fail "appstreamcli validate-tree"

# entry_command ENTRY [TREE]: the desktop entry's Exec line, checked to start a program of the
# package; with TREE, that program's path inside the unpacked tree.
entry_command() {
    local exec_line
    exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p;T;q}' "$1")
    [[ -n $exec_line ]] || fail "$1 has no Exec line"
    [[ $exec_line != *%* && $exec_line != *" "* ]] || fail "$1: unexpected Exec line '$exec_line'"
    grep -qxF ".$exec_line" <<<"$actual_files" || fail "$1 runs $exec_line, not the package's"
    echo "${2-}$exec_line"
}

# check_files TREE: the desktop entries, the metainfo and the manual pages under TREE ("" for
# the installed ones) pass their validators.
check_files() {
    local tree=$1
    desktop-file-validate "$tree/usr/share/applications/io.github.combat_vorrhal.Arena.desktop" \
        "$tree/usr/share/applications/io.github.combat_vorrhal.ArenaBasic.desktop" ||
        fail "desktop-file-validate"
    appstreamcli validate --no-net \
        "$tree/usr/share/metainfo/io.github.combat_vorrhal.Arena.metainfo.xml" ||
        fail "appstreamcli validate"
    for page in arena arena_basic; do
        man -l "$tree/usr/share/man/man6/$page.6.gz" >/dev/null 2>&1 || fail "man 6 $page"
    done
}

# play TREE: each entry's program, started as the entry says (TREE prefixing its path): one
# fight compared line for line with its transcript, and the entry's command in a terminal under
# a window manager, which must give the terminal the screen and the keys once Play is clicked.
# The four plays run at once, each in an X server of its own, as the suite's tests do; their
# output is shown in order.
play() {
    local tree=$1 entry program n=0 i failed=0
    local -a what=() pids=()
    for entry_row in io.github.combat_vorrhal.Arena.desktop:openbox_escape \
        io.github.combat_vorrhal.ArenaBasic.desktop:metacity_close_window; do
        entry=$tree/usr/share/applications/${entry_row%%:*}
        program=$(entry_command "$entry" "$tree")
        what+=("playing $program (its entry's Exec line)")
        bash "$e2e/programs_test.sh" fight "$(emulated "$program")" "$e2e" "$ping_probe" \
            </dev/null >"$work/play.$n.log" 2>&1 &
        pids+=($!)
        n=$((n + 1))
        what+=("playing $program from a terminal under ${entry_row#*:} (its entry: Terminal=true)")
        bash "$e2e/desktop_test.sh" "${entry_row#*:}" "$(emulated "$program")" "$entry" "$ping_probe" \
            </dev/null >"$work/play.$n.log" 2>&1 &
        pids+=($!)
        n=$((n + 1))
    done
    for ((i = 0; i < n; i++)); do
        step "${what[i]}"
        wait "${pids[i]}" || failed=1
        cat "$work/play.$i.log"
    done
    ((failed == 0)) || fail "a play of the package failed (its FAIL line is above)"
}

# The end-to-end scripts' tools, the window manager's ping (tests/window/ping_probe) and the
# screenshots (tests/x11_shot): CMake targets of the test suite, which needs the suite's packages
# to configure.
if [[ -z $test_build ]]; then
    step "building the test suite's ping_probe and x11_shot"
    "$root/scripts/install-deps.sh" test
    test_build=$work/probe
    cross=()
    if [[ -n $emulator ]]; then
        cross=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE).cmake")
    fi
    if ! { cmake -S "$root" -B "$test_build" -DARENA_WINDOW_BACKEND=SDL2 "${cross[@]}" &&
        cmake --build "$test_build" --target ping_probe x11_shot; } </dev/null \
        >"$work/probe.log" 2>&1; then
        cat "$work/probe.log" >&2
        fail "could not build ping_probe and x11_shot"
    fi
fi
ping_probe=$test_build/tests/window/ping_probe
X11_SHOT=$test_build/tests/x11_shot
[[ -x $ping_probe && -x $X11_SHOT ]] || fail "no ping_probe or x11_shot in $test_build"
ping_probe=$(emulated "$ping_probe")
X11_SHOT=$(emulated "$X11_SHOT")
export X11_SHOT

step "checking and playing the package in a throwaway root ($work/tree)"
check_files "$work/tree"
play "$work/tree"

if ((!system_wide)); then
    echo "package test: $package is installed on this machine; it stays as it is, so the"
    echo "package was checked in the throwaway root only (CI=true installs it all the same)"
    exit 0
fi

# --- Installed system-wide, as a player installs it -------------------------------------------
step "installing"
remove_package # in CI, a package left by an earlier run would make apt-get skip this build
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "$deb" </dev/null
installed || fail "not installed"
# One page serves both programs.
for page in arena arena_basic; do
    [[ $(man -w 6 "$page") == /usr/share/man/man6/arena.6.gz ]] || fail "man 6 $page not found"
done
check_files ""
play ""
