#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# only those that are missing.
set -euo pipefail
PKGS=(
  build-essential clang lld cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libsqlite3-dev libxlsxwriter-dev libsodium-dev zlib1g-dev
  libpq-dev postgresql-15
  poppler-utils xvfb xauth fonts-dejavu-core fonts-dejavu-extra
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
