#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game needs: the build set always, plus the sets named
# as arguments: "test" (the test suite and its tools), "deb" (building the .deb), "package"
# (building and checking it), "bench" (the benchmarks) and "chroot" (scripts/test-chroot.sh).
# The one reader of the package lists: .ci/run, play.sh, test.sh and the packaging scripts all
# install through it. Lists are one package a line; "#" starts a comment; a name ending in "?"
# is a package that some releases lack (labwc, not in Debian 12): left out, saying so, where apt
# knows none of that name. Packages already installed are skipped; sudo is used when not root.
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
optional=()
while read -r package; do
    if ! dpkg-query -W -f='${Status}' "${package%\?}" 2>/dev/null | grep -q "install ok installed"; then
        if [[ $package == *\? ]]; then
            optional+=("${package%\?}")
        else
            missing+=("$package")
        fi
    fi
done < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}" | grep -v '^$' | sort -u)

# known_optional: moves the optional packages that apt knows into missing; names the others.
known_optional() {
    local package
    for package in "${optional[@]}"; do
        if apt-cache show --no-all-versions "$package" >/dev/null 2>&1; then
            missing+=("$package")
        else
            echo "Not in this release, left out: $package"
        fi
    done
    optional=()
}

# With only optional packages missing, apt's lists as they are tell whether the release has
# them: a release without them does not update its lists at every run for that.
if [ ${#missing[@]} -eq 0 ]; then
    known_optional
    if [ ${#missing[@]} -eq 0 ]; then
        exit 0
    fi
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
known_optional
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
