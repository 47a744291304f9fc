#!/usr/bin/env bash
# What `cmake --install` gives on the raylib backend: programs that start. Two builds:
# - this build, on raylib built here from source: linked statically, nothing of raylib's
#   installed with the game;
# - a build of the game against a shared raylib 5.5 in a private prefix (raylib_prefix.sh): the
#   installed programs find libraylib.so.550 through their run path.
# Each installed program must open its window in a private Xvfb, start its fight on a click on
# "Play" and wait for the player on its window's connection too (raylib's own, found on a shared
# raylib as on a static one), end on Escape with status 0, with nothing of raylib's log on
# standard output and nothing on standard error; and without a display print the no-display
# line and exit with 1 (the loader's "cannot open shared object file" is 127). Then, where this
# build has the press probe, every row of press_test.sh on the shared raylib too. On a cross
# build (CMAKE_TOOLCHAIN_FILE and ARENA_EMULATOR set by CMake) the build against the shared
# raylib is a cross build too, and the installed programs run through the emulator.
# Usage: raylib_install_test.sh CMAKE SOURCE_DIR BUILD_DIR RAYLIB_PREFIX
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$here/x11_helpers.sh"
cmake=${1:?cmake} source=${2:?source dir} build=${3:?build dir} prefix=${4:?raylib prefix}
x11_require Xvfb xdotool "$X11_SHOT" readelf timeout || skip "missing tool"

# check_installed WHAT DIR: the installed programs in DIR/bin start and play.
check_installed() {
    local what=$1 dir=$2 program status display
    for program in "$dir/bin/arena" "$dir/bin/arena_basic"; do
        [[ -x $program ]] || fail "$what: $program not installed"
        program=$(x11_emulated "$program") || fail "no wrapper for $program"
        env -u DISPLAY -u WAYLAND_DISPLAY "$program" </dev/null >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status == 1 && ! -s $work/stdout &&
            $(cat "$work/stderr") == "Combat Vorrhal: cannot open a window: no display (DISPLAY is not set)" ]] ||
            fail "$what: $(basename "$program") without a display: status $status, stderr '$(cat "$work/stderr")'"

        display=$(x11_start_xvfb "$work") || fail "no X server"
        rm -f "$work/stdin"
        x11_start_program "$work" "$display" "$program"
        x11_wait_pixels "$display" "$work/menu.ppm" 10 "${menu_pixels[@]}" ||
            fail "$what: $(basename "$program") never showed its menu; stderr: $(cat "$work/stderr")"
        x11_held_click "$display" 960 540
        x11_wait_line "$work/stdout" '^3\. Escape$' 5 || fail "$what: $(basename "$program"): no fight"
        e2e_waits_on_window
        x11_key "$display" Escape # ends the fight and the game
        x11_wait_exit "$pid" 5 || fail "$what: $(basename "$program") still runs after Escape"
        [[ $X11_EXIT_STATUS == 0 ]] || fail "$what: $(basename "$program") ended with $X11_EXIT_STATUS"
        pid=
        exec 4>&-
        ! grep -E '^(INFO|WARNING|ERROR|DEBUG|TRACE|FATAL): ' "$work/stdout" ||
            fail "$what: $(basename "$program") wrote raylib's log on standard output"
        [[ ! -s $work/stderr ]] || fail "$what: $(basename "$program") wrote on standard error: $(head -n 3 "$work/stderr")"
        x11_stop_xvfb "$work"
    done
}

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | xargs; }
runpath() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'; }

# This build: raylib linked statically, none of its files installed.
"$cmake" --install "$build" --prefix "$work/static" >"$work/install.log" 2>&1 ||
    fail "cmake --install of this build failed: $(cat "$work/install.log")"
[[ $(needed "$work/static/bin/arena") != *raylib* ]] ||
    fail "static build: arena needs $(needed "$work/static/bin/arena")"
leftovers=$(cd "$work/static" && find . -path '*raylib*' -o -name 'rlgl.h' -o -name 'raymath.h' -o -name 'libglfw*')
[[ -z $leftovers ]] || fail "static build: raylib's own files installed with the game: $leftovers"
check_installed "static raylib" "$work/static"

# Against the shared raylib of a private prefix.
# Without optimisation, which what is checked here (the install, the run path, a start) does not
# depend on: it builds in a third of the time.
"$cmake" -S "$source" -B "$work/shared-build" -DCMAKE_BUILD_TYPE=Debug -DARENA_TESTS=OFF \
    -DARENA_WINDOW_BACKEND=RAYLIB -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
    >"$work/configure.log" 2>&1 || fail "configure against $prefix failed: $(tail -n 20 "$work/configure.log")"
grep -q -- "-- Window backend: raylib 5.5.0 ($prefix/lib/cmake/raylib)" "$work/configure.log" ||
    fail "configure against $prefix: $(grep 'Window backend' "$work/configure.log")"
"$cmake" --build "$work/shared-build" -j"$(nproc)" >"$work/build.log" 2>&1 ||
    fail "build against $prefix failed: $(tail -n 20 "$work/build.log")"
"$cmake" --install "$work/shared-build" --prefix "$work/shared" >"$work/install.log" 2>&1 ||
    fail "cmake --install against $prefix failed: $(cat "$work/install.log")"
[[ $(needed "$work/shared/bin/arena") == *libraylib.so.550* ]] ||
    fail "shared raylib: arena needs $(needed "$work/shared/bin/arena")"
[[ $(runpath "$work/shared/bin/arena") == "$prefix/lib" ]] ||
    fail "shared raylib: run path '$(runpath "$work/shared/bin/arena")', expected $prefix/lib"
# Built for this build's machine, as the shared raylib is (a cross build's too).
machine=$(x11_machine "$build/arena")
for file in "$work/shared/bin/arena" "$prefix"/lib*/libraylib.so.550; do
    [[ $(x11_machine "$file") == "$machine" ]] ||
        fail "$file is for '$(x11_machine "$file")', this build's programs for '$machine'"
done
check_installed "shared raylib in $prefix" "$work/shared"

# The same build with its tests configured, for the probe alone.
if [[ -x $build/tests/window/press_probe ]]; then
    "$cmake" -S "$source" -B "$work/shared-build" -DARENA_TESTS=ON >"$work/configure.log" 2>&1 ||
        fail "configure of the tests against $prefix failed: $(tail -n 20 "$work/configure.log")"
    "$cmake" --build "$work/shared-build" -j"$(nproc)" --target press_probe >"$work/build.log" 2>&1 ||
        fail "press_probe against $prefix failed: $(tail -n 20 "$work/build.log")"
    probe=$work/shared-build/tests/window/press_probe
    [[ $(needed "$probe") == *libraylib.so.550* ]] ||
        fail "shared raylib: press_probe needs $(needed "$probe")"
    probe=$(x11_emulated "$probe") || fail "no wrapper for $probe"
    read -ra rows < <(sed -n 's/^# rows: //p' "$here/press_test.sh")
    for row in "${rows[@]}"; do
        bash "$here/press_test.sh" "$row" "$probe" >"$work/press.log" 2>&1 ||
            fail "shared raylib: press_test.sh $row: $(cat "$work/press.log")"
    done
fi

echo "all checks passed"
