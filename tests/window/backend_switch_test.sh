#!/usr/bin/env bash
# The configure-time choice of window backend, on a scratch project holding only platform/:
# what ARENA_WINDOW_BACKEND picks with and without an installed raylib 5.5 and with named raylib
# sources, what the configure output says, and that the installed raylib.h then wins over the
# project's (checked only against a real raylib). Given a real raylib 5.5 (an installed prefix
# and its sources, as a RAYLIB build has them), the cases of an installed raylib 5.5 and of
# building one use it; otherwise they use a fake installed package, and say so.
# Usage: backend_switch_test.sh CMAKE PLATFORM_DIR [RAYLIB_PREFIX RAYLIB_SOURCE_DIR]
set -u
# shellcheck source=SCRIPTDIR/x11_helpers.sh
source "$(dirname "$0")/x11_helpers.sh"
cmake=${1:?cmake} platform=$(cd "${2:?platform dir}" && pwd)
real_prefix=${3:-} real_source=${4:-}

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
#include <window_layer.hpp>
#ifndef RAYLIB_VERSION // raylib's own header defines it, the project's subset does not
#error "the project's raylib.h shadows the installed one"
#endif
CPP

# fake_raylib DIR VERSION: an installed raylib as its CMake package presents itself.
fake_raylib() {
    local prefix=$1 version=$2
    mkdir -p "$prefix/lib/cmake/raylib" "$prefix/include"
    echo "#define RAYLIB_VERSION \"$version\"" >"$prefix/include/raylib.h"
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
fake_raylib "$work/raylib60" 6.0.0
if [[ -n $real_prefix ]]; then
    raylib55=$real_prefix
    echo "installed raylib 5.5: the real one in $real_prefix"
else
    fake_raylib "$work/raylib55" 5.5.0
    raylib55=$work/raylib55
    echo "installed raylib 5.5: a fake package (no real raylib 5.5 given; a RAYLIB build gives one)"
fi

n=0
# What CMake's checks found out about this machine (FindX11's and raylib's functions, libraries
# and test compiles: the "Have ..." and "Test ..." entries of a cache), gathered from each
# configure and given to the next ones as their initial cache: every configure is of a fresh
# build, whose own decisions are all made again, without compiling the same probes again.
checks=$work/checks.cmake
: >"$checks"
gather_checks() {
    awk '/^\/\/(Have|Test) / { comment = substr($0, 3); next }
        comment != "" && /^[A-Za-z0-9_]+:INTERNAL=/ {
            split($0, entry, ":INTERNAL=")
            gsub(/"/, "", comment)
            printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", entry[1], entry[2], comment
        }
        { comment = "" }' "$1/CMakeCache.txt" 2>/dev/null >>"$checks"
    sort -u -o "$checks" "$checks"
}
# configure WHAT WANT_STATUS WANT_TEXT ARGS...: configures a fresh build; the output must
# contain WANT_TEXT and the status be 0 (ok) or not (fails). A failure shows the output.
configure() {
    local what=$1 want=$2 text=$3 status
    shift 3
    n=$((n + 1))
    build=$work/build$n
    fail_logs=("$build.log")
    "$cmake" -C "$checks" -S "$work/project" -B "$build" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
        "$@" >"$build.log" 2>&1
    status=$?
    gather_checks "$build"
    if [[ $want == ok && $status != 0 ]] || [[ $want == fails && $status == 0 ]]; then
        fail "$what: configure status $status, expected it to be $want"
    fi
    # CMake wraps long error messages; compare with the line breaks folded.
    grep -q -- "$text" <(tr -s '\n ' '  ' <"$build.log") ||
        fail "$what: configure output does not say '$text'"
}

configure "AUTO without raylib" ok "Window backend: SDL2 layer (raylib 5.5 not found)" \
    -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON
configure "SDL2 with raylib installed" ok "Window backend: SDL2 layer (ARENA_WINDOW_BACKEND=SDL2)" \
    -DARENA_WINDOW_BACKEND=SDL2 -DCMAKE_PREFIX_PATH="$raylib55"
grep -q '^raylib_DIR' "$build/CMakeCache.txt" && fail "SDL2 forced, yet raylib was looked for"
configure "AUTO with raylib 6.0 only" ok "Window backend: SDL2 layer (raylib 5.5 not found; found only 6.0.0)" \
    -DCMAKE_PREFIX_PATH="$work/raylib60"
configure "a misspelt backend" fails "must be AUTO, RAYLIB or SDL2" -DARENA_WINDOW_BACKEND=GL
for request in AUTO RAYLIB; do
    configure "$request with raylib 5.5" ok \
        "Window backend: raylib 5.5.0 ($(cd "$raylib55" && pwd)/lib/cmake/raylib)" \
        -DARENA_WINDOW_BACKEND=$request -DCMAKE_PREFIX_PATH="$work/raylib60;$raylib55"
done
# Building it builds the backend's own start-up too, which a fake package's header cannot serve.
if [[ -z $real_prefix ]]; then
    echo "header check: not built against the fake package; a RAYLIB build builds it"
else
    fail_logs=("$build.build.log")
    "$cmake" --build "$build" --target header_check >"$build.build.log" 2>&1 ||
        fail "with raylib 5.5, a file including raylib.h and window_layer.hpp does not compile"
    # Compiled for the machine of the installed raylib (on a cross build, CMake's toolchain file
    # from the environment makes every configure here a cross build too).
    object=$(find "$build" -name 'header_check.cpp.o' | head -n 1)
    library=$(compgen -G "$real_prefix/lib*/libraylib.so.550" | head -n 1)
    [[ -n $object && $(x11_machine "$object") == "$(x11_machine "$library")" ]] ||
        fail "header_check is compiled for '$(x11_machine "$object")', raylib is for '$(x11_machine "$library")'"
fi

# Without an installed raylib 5.5, RAYLIB builds raylib 5.5 from the release archive, pinned by
# its hash. Offline (FULLY_DISCONNECTED: nothing is downloaded) there is nothing to build.
release_hash=$(awk '$2 == "raylib-5.5.tar.gz" { print $1 }' "$platform/raylib-5.5.sha256")
configure "RAYLIB without raylib, offline" fails \
    "raylib 5.5: downloading https://github.com/raysan5/raylib/archive/refs/tags/5.5.tar.gz, SHA-256 $release_hash" \
    -DARENA_WINDOW_BACKEND=RAYLIB -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON \
    -DFETCHCONTENT_FULLY_DISCONNECTED=ON
grep -q "raylib 5.5: not installed (raylib 5.5 not found), building it from source" "$build.log" ||
    fail "RAYLIB without raylib: configure does not say it builds raylib"

# Named sources: a folder (CMake's FETCHCONTENT_SOURCE_DIR_RAYLIB) or an archive with its hash.
mkdir -p "$work/raylib60-src/src"
echo '#define RAYLIB_VERSION  "6.0"' >"$work/raylib60-src/src/raylib.h"
configure "RAYLIB from a folder of raylib 6.0" fails "is not raylib 5.5" \
    -DARENA_WINDOW_BACKEND=RAYLIB -DFETCHCONTENT_SOURCE_DIR_RAYLIB="$work/raylib60-src"
configure "RAYLIB from a missing archive" fails "ARENA_RAYLIB_ARCHIVE=$work/none.tar.gz: no such file" \
    -DARENA_WINDOW_BACKEND=RAYLIB -DARENA_RAYLIB_ARCHIVE="$work/none.tar.gz"
if [[ -z $real_source ]]; then
    echo "raylib sources: none given; building from named sources is checked in a RAYLIB build"
else
    echo "raylib sources: $real_source"
    tar -C "$(dirname "$real_source")" -czf "$work/raylib-5.5.tar.gz" "$(basename "$real_source")"
    hash=$(sha256sum "$work/raylib-5.5.tar.gz" | cut -d' ' -f1)
    configure "RAYLIB from a folder" ok \
        "Window backend: raylib 5.5 built from source, linked statically (folder $real_source)" \
        -DARENA_WINDOW_BACKEND=RAYLIB -DFETCHCONTENT_SOURCE_DIR_RAYLIB="$real_source"
    # Named sources win over an installed raylib 5.5, as in CMake's own FetchContent.
    configure "RAYLIB from an archive, raylib 5.5 installed" ok \
        "Window backend: raylib 5.5 built from source, linked statically (archive $work/raylib-5.5.tar.gz, SHA-256 $hash)" \
        -DARENA_WINDOW_BACKEND=RAYLIB -DARENA_RAYLIB_ARCHIVE="$work/raylib-5.5.tar.gz" \
        -DARENA_RAYLIB_ARCHIVE_SHA256="$hash" -DCMAKE_PREFIX_PATH="$raylib55"
    grep -q '^raylib_DIR' "$build/CMakeCache.txt" && fail "sources named, yet raylib was looked for"
    configure "RAYLIB from an archive with the wrong hash" fails "does not match expected value" \
        -DARENA_WINDOW_BACKEND=RAYLIB -DARENA_RAYLIB_ARCHIVE="$work/raylib-5.5.tar.gz"
    configure "AUTO with an archive named" ok \
        "ARENA_WINDOW_BACKEND=AUTO does not build raylib from the archive $work/raylib-5.5.tar.gz" \
        -DARENA_RAYLIB_ARCHIVE="$work/raylib-5.5.tar.gz" -DCMAKE_DISABLE_FIND_PACKAGE_raylib=ON
    grep -q "Window backend: SDL2 layer (raylib 5.5 not found)" "$build.log" ||
        fail "AUTO with an archive named: not on the SDL2 layer"
fi

echo "all checks passed"
