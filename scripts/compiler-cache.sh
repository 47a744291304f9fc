# shellcheck shell=bash
# The compiler cache of the test suites' builds (ccache, where installed): build/ and
# build-raylib/ compile most of the project (the core, the unit tests, the window double) with
# the same flags, and the second build takes those objects from the first. The cache is
# build-ccache/ in the checkout; paths are hashed relative to the checkout and the build folder
# is left out of the hash, which both builds allow as they sit side by side in it. The package
# is never built through it: its second build must compile everything again. Source this file
# from the checkout's top; it sets compiler_cache_args, CMake's arguments for it (none without
# ccache).
# shellcheck disable=SC2034 # for the scripts that source this file
compiler_cache_args=()
if command -v ccache >/dev/null 2>&1; then
    compiler_cache_launcher="env;CCACHE_DIR=$PWD/build-ccache;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=1"
    compiler_cache_launcher+=";CCACHE_MAXSIZE=2G;ccache"
    # shellcheck disable=SC2034
    compiler_cache_args=(-DCMAKE_C_COMPILER_LAUNCHER="$compiler_cache_launcher"
        -DCMAKE_CXX_COMPILER_LAUNCHER="$compiler_cache_launcher")
fi
