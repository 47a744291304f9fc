#!/usr/bin/env bash
# Runs the README's two commands in a fresh Debian chroot: Debian 13 (trixie) unless another
# release is named. The chroot is made by mmdebstrap (minbase) from the Debian archive that the
# host's apt uses, and gets a copy of this tree as git sees it (tracked and untracked files, no
# ignored ones) with a read-only copy of ../shared beside it, as CI lays them out. There the
# commands run as a new user gives them: ./play.sh first, with no display (it sets up, builds
# and starts the game, which stops at its window), then, once scripts/install-deps.sh has
# installed what test.sh asks for, ./test.sh with no network, so that its X servers and the
# host's never meet.
# With --arch ARCH (arm64; scripts/arm64.sh), the chroot has ARCH as a second architecture of
# dpkg's and runs the cross build instead: scripts/install-deps.sh --arch ARCH installs the tools
# for this machine and the libraries for ARCH, then scripts/cross-test.sh ARCH (or the COMMAND)
# builds, tests and packages the game for ARCH with no network, and the package, if one was made,
# is copied out to build-ARCH-package/. The host's apt configuration and its binfmt_misc are left
# as they are.
# Everything runs in private mount and PID namespaces (test.sh also in network and IPC ones of
# its own): no mount and no process outlives the run, whatever way it ends. The chroot lives in
# build-chroot-SUITE/ and is removed at the end (ARENA_CHROOT_KEEP=1 keeps it, for a look
# inside; the next run starts afresh anyway).
# With a COMMAND, it runs that instead of ./test.sh, in the same way (scripts/under-load.sh does).
#   test-chroot.sh [--arch ARCH] [SUITE [COMMAND...]]   (default: trixie, ./test.sh). Needs root
#   or sudo.
set -euo pipefail

if [[ ${1-} == --inside ]]; then
    # --- In the private namespaces: PID 1 of the PID namespace ---------------------------------
    shift
    suite=$1 root=$2 name=$3 command=$4 arch=$5
    shift 5
    sources=("$@")
    mounts=()

    cleanup() {
        local status=$? i
        set +e
        # Only as PID 1 of its own PID namespace does "every process" mean the chroot's alone.
        if (($$ == 1)); then
            kill -KILL -1 2>/dev/null
            wait 2>/dev/null
        fi
        for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
            umount "${mounts[i]}" || status=1
        done
        exit "$status"
    }
    trap cleanup EXIT

    # chroot_mount TYPE OPTIONS DIR: mounts a fresh file system of TYPE on DIR in the chroot.
    chroot_mount() {
        mkdir -p "$root$3"
        mount -t "$1" -o "$2" "$1" "$root$3"
        mounts+=("$root$3")
    }

    # in_chroot COMMAND: runs the bash COMMAND in the tree's copy, with a new user's environment.
    in_chroot() {
        local -a environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
                              HOME=/root USER=root LOGNAME=root LANG=C.UTF-8
                              "TERM=${TERM:-dumb}")
        local variable
        for variable in CI http_proxy https_proxy no_proxy; do
            if [[ -n ${!variable-} ]]; then
                environment+=("$variable=${!variable}")
            fi
        done
        chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c "cd /src/$name && $1" \
            </dev/null
    }

    start=$SECONDS
    echo "== chroot: making a minimal Debian $suite${arch:+ with $arch as a second architecture}"
    mmdebstrap --variant=minbase --mode=root ${arch:+--architectures="$(dpkg --print-architecture),$arch"} \
        "$suite" "$root" "${sources[@]}"
    echo "chroot: made in $((SECONDS - start)) s"

    mkdir -p "$root/src/$name"
    # The tree as git sees it, with the changes not yet committed; deleted files are left out.
    git -C "$top" ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            if [[ -e $top/$file || -L $top/$file ]]; then
                printf '%s\0' "$file"
            fi
        done | tar -C "$top" --null -T - -cf - | tar -C "$root/src/$name" -xf -
    if [[ -d $top/../shared ]]; then
        cp -a "$top/../shared" "$root/src/shared"
        chmod -R a-w "$root/src/shared"
    fi

    chroot_mount proc nosuid,nodev,noexec /proc
    chroot_mount sysfs ro,nosuid,nodev,noexec /sys
    chroot_mount devpts newinstance,ptmxmode=0666,mode=0620,gid=5,nosuid,noexec /dev/pts
    chroot_mount tmpfs mode=1777,nosuid,nodev /dev/shm
    chroot_mount tmpfs mode=1777,nosuid,nodev /tmp

    # in_chroot_offline COMMAND: in_chroot in a network namespace of its own, with only loopback:
    # X servers there (their abstract sockets) are apart from the host's, and nothing reaches out.
    in_chroot_offline() {
        unshare --net --ipc -- /bin/sh -c 'ip link set lo up && exec "$@"' sh \
            bash -c "$(declare -p root name); $(declare -f in_chroot); in_chroot $(printf '%q' "$1")"
    }

    if [[ -z $arch ]]; then
        # The README's first command, as a new user gives it first. With no display the game
        # stops at its window, with one line on standard error and status 1: set up, built and
        # started.
        start=$SECONDS
        echo "== chroot: ./play.sh with no display"
        status=0
        in_chroot './play.sh' 2>&1 | tee "$root/tmp/play.log" || status=$?
        last=$(tail -n 1 "$root/tmp/play.log")
        if ((status != 1)) || [[ $last != "Combat Vorrhal: cannot open a window: "* ]]; then
            echo "chroot: ./play.sh ended with status $status, not at the window" >&2
            exit 1
        fi
        echo "chroot: ./play.sh set up, built and started the game in $((SECONDS - start)) s"
    fi

    start=$SECONDS
    install="scripts/install-deps.sh${arch:+ --arch $arch} test package"
    needs=${arch:+the $arch build}
    echo "== chroot: installing what ${needs:-test.sh} needs ($install)"
    in_chroot "$install"
    echo "chroot: packages installed in $((SECONDS - start)) s"

    start=$SECONDS
    echo "== chroot: $command on Debian $suite"
    status=0
    in_chroot_offline "$command" || status=$?
    echo "chroot: $command ended with status $status in $((SECONDS - start)) s"
    if [[ -n $arch ]]; then
        out=$top/build-$arch-package
        rm -rf "$out"
        mkdir -p "$out"
        if cp "$root/src/$name/build-$arch-deb/"*.deb "$out/" 2>/dev/null; then
            echo "chroot: the $arch package copied to $out"
        fi
    fi
    exit "$status"
fi

# --- On the host --------------------------------------------------------------------------------
top=$(cd "$(dirname "$0")/.." && pwd)
export top
arch=
if [[ ${1-} == --arch ]]; then
    arch=${2:?test-chroot.sh: --arch needs an architecture}
    shift 2
fi
suite=${1:-trixie}
command=./test.sh
[[ -z $arch ]] || command="scripts/cross-test.sh $arch"
if (($# > 1)); then
    command=$(printf '%q ' "${@:2}")
fi

if (($(id -u) != 0)); then
    exec sudo "$0" "$@"
fi
"$top/scripts/install-deps.sh" chroot

# The chroot's sources: each of the host's Debian suites (and its -updates and -security
# companions) from the same archive, named for the chroot's release. No backports.
# shellcheck source=/dev/null
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME-}")
sources=()
# shellcheck disable=SC2016 # $(SITE) and the others are apt's own fields
while read -r site release component; do
    [[ $release == "$host_suite" || $release == "$host_suite"-updates ||
        $release == "$host_suite"-security ]] || continue
    sources+=("deb $site $suite${release#"$host_suite"} $component")
done < <(apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u)
if ((${#sources[@]} == 0)); then
    echo "test-chroot.sh: the host's apt uses no Debian archive for '$host_suite'" >&2
    exit 1
fi

work=$top/build-chroot-$suite${arch:+-$arch}
root=$work/root

# remove_work: deletes the chroot, which must have nothing mounted in it (the namespaces make
# sure of that; this only checks).
remove_work() {
    [[ -e $work ]] || return 0
    local mounted
    mounted=$(findmnt -rn -o TARGET)
    if grep -qF -- "$work" <<<"$mounted"; then
        echo "test-chroot.sh: something is still mounted under $work; left as it is" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$work"
}

finish() {
    local status=$?
    set +e
    if [[ ${ARENA_CHROOT_KEEP-} == 1 ]]; then
        echo "chroot kept in $root"
    else
        remove_work || status=1
    fi
    exit "$status"
}

remove_work
trap finish EXIT
mkdir -p "$work"
start=$SECONDS
echo "chroot: Debian $suite from: ${sources[*]}"
# --kill-child: if this script is stopped, the namespace's first process and so every process
# in the namespace is killed with it.
status=0
unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- \
    "$top/scripts/test-chroot.sh" --inside "$suite" "$root" "$(basename "$top")" "$command" \
    "$arch" "${sources[@]}" || status=$?
echo "chroot: Debian $suite${arch:+ ($arch)} run $( ((status == 0)) && echo passed || echo FAILED)" \
    "in $((SECONDS - start)) s"
exit "$status"
