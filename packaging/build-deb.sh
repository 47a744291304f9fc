#!/usr/bin/env bash
# Builds the Debian package of both programs from a Release build: installs what is
# missing, configures for /usr with the programs in /usr/games, runs CPack (reproducibly: the
# times in the package are the newest changelog entry's) and checks that the
# package's version is the newest one in packaging/changelog, the metainfo and the manual pages,
# and that its homepage is the one the metainfo, the copyright file and the README name.
#   build-deb.sh [BUILD_DIR [CMAKE_ARGS...]]   (default: build-deb); the .deb lands in
#   BUILD_DIR, and its path is the last line printed. CMAKE_ARGS go to the configure step: the
#   package is built on the SDL2 layer unless they choose raylib 5.5, e.g.
#   -DARENA_WINDOW_BACKEND=RAYLIB -DARENA_RAYLIB_ARCHIVE=FILE (its hash as platform/raylib-5.5.sha256
#   lists it, or -DARENA_RAYLIB_ARCHIVE_SHA256=HASH). With DEB_HOST_ARCH naming another
#   architecture than this machine's (DEB_HOST_ARCH=arm64), the package is cross-built for it with
#   the toolchain file cmake/GNU-TYPE.cmake (cmake/aarch64-linux-gnu.cmake) and that
#   architecture's flags, and named for it.
set -euo pipefail
# The modes of the directories CMake's install makes, and so the package's, follow the umask.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/packaging
build=$(realpath -m -- "${1:-$root/build-deb}")
shift || true
cd "$root"

"$root/scripts/install-deps.sh" deb

arch=${DEB_HOST_ARCH:-$(dpkg --print-architecture)}
cross=()
if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    toolchain=$root/cmake/$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null).cmake
    [[ -f $toolchain ]] || { echo "build-deb.sh: no toolchain file $toolchain for $arch" >&2 && exit 1; }
    cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
    export DEB_HOST_ARCH=$arch # for the flags and dpkg-shlibdeps
fi

# The flags Debian builds its packages with, every hardening feature on; the tree and the build
# folder mapped away, so that neither's name or place is in the programs.
flag_lines=$("$root/scripts/debian-build-flags.sh" "$build")
mapfile -t flags <<<"$flag_lines"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DARENA_TESTS=OFF -DARENA_FUZZ=OFF \
    -DARENA_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games "${flags[@]}" \
    "${cross[@]}" "$@"
if [[ ! -f $build/CPackConfig.cmake ]]; then
    echo "build-deb.sh: this build cannot be packaged (see the configure output above)" >&2
    exit 1
fi
# The flags were asked for $arch: a build whose compiler makes programs of another architecture
# (a toolchain file among CMAKE_ARGS) would get another's.
built_for=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
if [[ $built_for != "$arch" ]]; then
    echo "build-deb.sh: this build makes programs for ${built_for:-an unknown architecture}, the" \
        "flags are $arch's: name the architecture with DEB_HOST_ARCH=${built_for:-ARCH}" >&2
    exit 1
fi
cmake --build "$build" -j"$(nproc)"

version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
deb=$build/combat-vorrhal_${version}_$arch.deb
rm -f "$build"/combat-vorrhal_*.deb
# As Debian's own tools do: every time in the package is the newest changelog entry's, so that
# the same sources give the same bytes, whenever and wherever they are built.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$here/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
(cd "$build" && cpack -G DEB)

if [[ ! -f $deb ]]; then
    echo "build-deb.sh: CPack made no $(basename "$deb"): does packaging/changelog's newest" \
        "entry name the project's version?" >&2
    ls "$build"/*.deb >&2 2>/dev/null || true
    exit 1
fi
# CPack counts each directory in Installed-Size by its size on disk, which differs from one file
# system to another. dpkg's own rule (deb-substvars(5)) depends on the files alone: each regular
# file's size in KiB rounded up, plus 1 KiB for every other entry. The package is rebuilt by
# dpkg-deb with that figure, its times still the changelog's: dpkg-deb only brings later times
# down to SOURCE_DATE_EPOCH, so the times dpkg-deb -R gives the tree's top and the control files
# (the clock's) are set to it here, for a clock behind the changelog.
tree=$build/deb-tree
rm -rf "$tree"
dpkg-deb -R "$deb" "$tree"
installed_size=$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o \
    \( -type f -printf '%s\n' -o -printf '1024\n' \) |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $installed_size/" "$tree/DEBIAN/control"
find "$tree" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
rm -rf "$tree"
upstream=${version%-*}
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p;T;q' \
    "$here/io.github.combat_vorrhal.Arena.metainfo.xml")
if [[ $release != "$upstream" ]]; then
    echo "build-deb.sh: the newest release in the metainfo is $release, the package is" \
        "$upstream" >&2
    exit 1
fi
# One homepage: the project's (CMake's HOMEPAGE_URL, the package's Homepage), named alike by the
# metainfo, the copyright file and the README.
homepage=$(dpkg-deb -f "$deb" Homepage)
for file in packaging/io.github.combat_vorrhal.Arena.metainfo.xml packaging/copyright README.md; do
    if [[ -z $homepage ]] || ! grep -qF -- "$homepage" "$root/$file"; then
        echo "build-deb.sh: $file does not name the package's homepage '$homepage'" >&2
        exit 1
    fi
done
for page in "$here"/man/*.6; do
    if ! grep -q "^\.TH .* \"Combat Vorrhal $upstream\"" "$page"; then
        echo "build-deb.sh: $page does not name Combat Vorrhal $upstream in its .TH line" >&2
        exit 1
    fi
done
echo "$deb"
