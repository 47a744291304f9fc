#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game needs: the build set always, plus the sets named
# as arguments: "test" (the test suite and its tools), "deb" (building the .deb), "package"
# (building and checking it), "bench" (the benchmarks) and "chroot" (scripts/test-chroot.sh).
# The one reader of the package lists: .ci/run, play.sh, test.sh and the packaging scripts all
# install through it. Lists are one package a line; "#" starts a comment; a name ending in "?"
# is a package that some releases lack (labwc, not in Debian 12): left out, saying so, where apt
# knows none of that name. A set's tools
# (packages-NAME.txt) and the libraries its programs are built against or load
# (packages-NAME-libs.txt) are listed apart: with --arch ARCH (a Debian architecture that dpkg
# has been told of, such as arm64), the tools are installed for this machine, the libraries for
# ARCH, and the cross compilers and emulator of scripts/packages-cross-ARCH.txt with them.
# Packages already installed are skipped; sudo is used when not root.
#   install-deps.sh [--arch ARCH] [SET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

native=$(dpkg --print-architecture)
arch=$native
if [[ ${1-} == --arch ]]; then
    arch=${2:?install-deps.sh: --arch needs an architecture}
    shift 2
fi

tools=("$top/scripts/packages-build.txt")
libraries=("$top/scripts/packages-build-libs.txt")
for set in "$@"; do
    case $set in
    test)
        tools+=("$top/scripts/packages-desktop.txt" "$top/scripts/packages-test.txt")
        libraries+=("$top/scripts/packages-desktop-libs.txt" "$top/scripts/packages-test-libs.txt")
        ;;
    deb) tools+=("$top/packaging/packages-deb.txt") ;;
    package)
        tools+=("$top/packaging/packages-deb.txt" "$top/scripts/packages-desktop.txt"
            "$top/packaging/packages-test.txt")
        libraries+=("$top/scripts/packages-desktop-libs.txt")
        ;;
    bench)
        tools+=("$top/scripts/packages-desktop.txt" "$top/scripts/packages-bench.txt")
        libraries+=("$top/scripts/packages-desktop-libs.txt" "$top/scripts/packages-bench-libs.txt")
        ;;
    chroot) tools+=("$top/scripts/packages-chroot.txt") ;;
    *) echo "install-deps.sh: unknown set '$set' (test, deb, package, bench, chroot)" >&2 && exit 2 ;;
    esac
done
suffix=
if [[ $arch != "$native" ]]; then
    if ! dpkg --print-foreign-architectures | grep -qx -- "$arch"; then
        echo "install-deps.sh: dpkg does not know the architecture '$arch' here" \
            "(dpkg --add-architecture $arch, then apt-get update)" >&2
        exit 2
    fi
    cross=$top/scripts/packages-cross-$arch.txt
    [[ -f $cross ]] || { echo "install-deps.sh: no $cross: no cross build for '$arch'" >&2 && exit 2; }
    tools+=("$cross")
    suffix=:$arch
fi

# packages FILE...: the packages the lists name, one a line.
packages() { sed -e 's/#.*//' -e 's/[[:space:]]//g' "$@" | grep -v '^$' || true; }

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
done < <({ packages "${tools[@]}" && packages "${libraries[@]}" | sed "s/?\\?\$/$suffix&/"; } |
    sort -u)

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
