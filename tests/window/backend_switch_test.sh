#!/usr/bin/env bash
# The configure-time choice of window backend, on a scratch project holding only platform/:
# what ARENA_WINDOW_BACKEND picks with and without an installed raylib 5.5 (a fake one here),
# what the configure output says, and that the installed raylib.h then wins over the project's.
# Usage: backend_switch_test.sh CMAKE PLATFORM_DIR
set -u
cmake=${1:?cmake} platform=$(cd "${2:?platform dir}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(backend_switch CXX)
set(CMAKE_CXX_STANDARD 20)
function(arena_warnings target)
endfunction()
add_subdirectory("$platform" platform)
add_library(header_check OBJECT header_check.cpp)
target_link_libraries(header_check PRIVATE arena_window)
CMAKE
cat >"$work/project/header_check.cpp" <<'CPP'
#include <raylib.h>
#include <window_check.hpp>
#ifndef FAKE_INSTALLED_RAYLIB
#error "the project's raylib.h shadows the installed one"
#endif
CPP

# fake_raylib DIR VERSION: an installed raylib as its CMake package presents itself.
fake_raylib() {
    local prefix=$1 version=$2
    mkdir -p "$prefix/lib/cmake/raylib" "$prefix/include"
    echo '#define FAKE_INSTALLED_RAYLIB 1' >"$prefix/include/raylib.h"
    cat >"$prefix/lib/cmake/raylib/raylib-config.cmake" <<'CMAKE'
get_filename_component(fake_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET raylib)
    add_library(raylib INTERFACE IMPORTED)
    set_target_properties(raylib PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${fake_prefix}/include")
endif()
CMAKE
    cat >"$prefix/lib/cmake/raylib/raylib-config-version.cmake" <<CMAKE
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
endif()
if(NOT PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CMAKE
}
fake_raylib "$work/raylib55" 5.5.0
fake_raylib "$work/raylib60" 6.0.0

n=0
# configure WHAT WANT_STATUS WANT_TEXT ARGS...: configures a fresh build; the output must
# contain WANT_TEXT and the status be 0 (ok) or not (fails).
configure() {
    local what=$1 want=$2 text=$3 status
    shift 3
    n=$((n + 1))
    build=$work/build$n
    "$cmake" -S "$work/project" -B "$build" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" \
        >"$build.log" 2>&1
    status=$?
    if [[ $want == ok && $status != 0 ]] || [[ $want == fails && $status == 0 ]]; then
        fail "$what: configure status $status, expected it to be $want"
        sed 's/^/    /' "$build.log" >&2
    fi
    # CMake wraps long error messages; compare with the line breaks folded.
    grep -q -- "$text" <(tr -s '\n ' '  ' <"$build.log") ||
        fail "$what: configure output does not say '$text'"
}

configure "AUTO without raylib" ok "Window backend: SDL2 layer (raylib 5.5 not found)" \
    -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON
configure "RAYLIB without raylib" fails "ARENA_WINDOW_BACKEND=RAYLIB, but raylib 5.5 not found" \
    -DARENA_WINDOW_BACKEND=RAYLIB -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON
configure "SDL2 with raylib installed" ok "Window backend: SDL2 layer (ARENA_WINDOW_BACKEND=SDL2)" \
    -DARENA_WINDOW_BACKEND=SDL2 -DCMAKE_PREFIX_PATH="$work/raylib55"
grep -q '^raylib_DIR' "$build/CMakeCache.txt" && fail "SDL2 forced, yet raylib was looked for"
configure "RAYLIB with raylib 6.0 only" fails "raylib 5.5 not found; found only 6.0.0" \
    -DARENA_WINDOW_BACKEND=RAYLIB -DCMAKE_PREFIX_PATH="$work/raylib60"
configure "a misspelt backend" fails "must be AUTO, RAYLIB or SDL2" -DARENA_WINDOW_BACKEND=GL
for request in AUTO RAYLIB; do
    configure "$request with raylib 5.5" ok \
        "Window backend: raylib 5.5.0 ($work/raylib55/lib/cmake/raylib)" \
        -DARENA_WINDOW_BACKEND=$request -DCMAKE_PREFIX_PATH="$work/raylib60;$work/raylib55"
done
"$cmake" --build "$build" --target header_check >"$build.build.log" 2>&1 || {
    fail "with raylib 5.5, a file including raylib.h and window_check.hpp does not compile"
    sed 's/^/    /' "$build.build.log" >&2
}

((failures == 0)) || exit 1
echo "all checks passed"
