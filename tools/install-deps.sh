#!/usr/bin/env bash
# Installs the Debian packages that building and running boxtally need, when they are
# missing. The scripts that need more (the tests, the benchmarks) give the extra
# package names as arguments.
set -euo pipefail

packages=(g++ cmake make libncurses-dev libtomlplusplus-dev libkainjow-mustache-dev "$@")
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    # Another install running at the same time holds the package lock: wait for it.
    lock=(-o DPkg::Lock::Timeout=600)
    $sudo_cmd apt-get "${lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock[@]}" install -y -qq "${missing[@]}" >/dev/null
fi
