#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when
# any of them is missing. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6sql6-mysql libgl-dev
    libmariadb-dev mariadb-server mariadb-client
    xvfb xauth fonts-dejavu-core
    libssl-dev libxmlsec1-dev libcurl4-openssl-dev openssl python3 python3-lxml python3-xmlsec
    libzint-dev poppler-utils zbar-tools
    cups cups-client libcups2-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# The packaged server must not start its own system service on install.
policy=/usr/sbin/policy-rc.d
added_policy=""
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod +x "$policy"
    added_policy=1
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ -n "$added_policy" ] && $sudo rm -f "$policy"
exit 0
