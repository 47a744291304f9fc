#!/usr/bin/env bash
# The arm64 game (Raspberry Pi OS 64-bit, Debian arm64) made, tested and packaged on an amd64
# Debian 12 or 13 machine, in one command: a fresh Debian chroot of its own with arm64 added
# (scripts/test-chroot.sh --arch arm64), in which scripts/cross-test.sh cross-builds both
# backends with warnings as errors, runs their suites through qemu-user, and builds, checks,
# installs with apt and plays the arm64 package. The host's apt configuration and binfmt_misc
# are not touched. The package is copied out to build-arm64-package/; the last line is
# "package: PATH".
#   arm64.sh [SUITE]   (the chroot's Debian release; default: trixie). Needs root or sudo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/test-chroot.sh" --arch arm64 "$@"
packages=("$top"/build-arm64-package/combat-vorrhal_*_arm64.deb)
if [[ ! -f ${packages[0]} ]]; then
    echo "arm64.sh: no arm64 package in $top/build-arm64-package" >&2
    exit 1
fi
echo "package: ${packages[0]}"
