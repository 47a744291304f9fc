#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game needs: the build set always, plus the sets named
# as arguments: "test" (the test suite and its tools), "deb" (building the .deb), "package"
# (building and checking it), "bench" (the benchmarks) and "chroot" (scripts/test-chroot.sh).
# The one reader of the package lists: .ci/run, play.sh, test.sh and the packaging scripts all
# install through it. Lists are one package a line; "#" starts a comment. Packages already
# installed are skipped; sudo is used when not root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

lists=("$top/scripts/packages-build.txt")
for set in "$@"; do
    case $set in
    test) lists+=("$top/scripts/packages-desktop.txt" "$top/scripts/packages-test.txt") ;;
    deb) lists+=("$top/packaging/packages-deb.txt") ;;
    package) lists+=("$top/packaging/packages-deb.txt" "$top/scripts/packages-desktop.txt"
        "$top/packaging/packages-test.txt") ;;
    bench) lists+=("$top/scripts/packages-desktop.txt" "$top/scripts/packages-bench.txt") ;;
    chroot) lists+=("$top/scripts/packages-chroot.txt") ;;
    *) echo "install-deps.sh: unknown set '$set' (test, deb, package, bench, chroot)" >&2 && exit 2 ;;
    esac
done

missing=()
while read -r package; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}" | grep -v '^$' | sort -u)

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
