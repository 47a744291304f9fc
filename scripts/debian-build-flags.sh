#!/usr/bin/env bash
# Prints, one a line, the CMake arguments that build with the flags Debian builds its packages
# with: dpkg-buildflags with every hardening feature (PIE, stack protector, fortify, read-only
# relocations and immediate binding, and on Debian 13 control-flow protection too). Its prefix
# map, taken from the top of the tree, keeps the build directory out of the binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
echo "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS)"
echo "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)"
echo "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
