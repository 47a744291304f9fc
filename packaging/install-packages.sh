#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (one a line) that are not installed
# yet, through sudo when not root. Nothing to install: no apt-get at all.
#   install-packages.sh LIST...
set -euo pipefail

missing=()
while read -r package; do
    [[ -z $package || $package == "#"* ]] && continue
    if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) != "install ok installed" ]]; then
        missing+=("$package")
    fi
done < <(cat "$@")

((${#missing[@]} == 0)) && exit 0

sudo=()
if (($(id -u) != 0)); then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
