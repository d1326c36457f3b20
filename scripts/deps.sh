#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing:
#   sudo scripts/deps.sh           what building and running the program needs
#   sudo scripts/deps.sh --test    that and what the tests and pictures need
#                                  (the PostgreSQL server among them)
#   scripts/deps.sh --check [--test]   lists what is missing, installs nothing;
#                                  exit status 1 when something is
# Started by a user other than root it asks sudo only when a package is
# missing (scripts/run.sh and scripts/test.sh call it so).
set -euo pipefail
RUN_PKGS=(
  build-essential clang lld cmake ninja-build ccache pkg-config git
  qt6-base-dev libgl-dev
  libsqlite3-dev libxlsxwriter-dev libsodium-dev zlib1g-dev libpq-dev
  # zevaadmin's backup and the restore on PostgreSQL: pg_dump, pg_restore, psql
  postgresql-client-15
  fonts-dejavu-core fonts-dejavu-extra
)
# The PostgreSQL server (its package also starts a cluster on port 5432; the
# tests use a throw-away cluster of their own), PDF text for the report
# tests, a virtual X server for the pictures.
TEST_PKGS=(qt6-qpa-plugins postgresql-15 poppler-utils xvfb xauth)

check=0
pkgs=("${RUN_PKGS[@]}")
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    --test) pkgs+=("${TEST_PKGS[@]}") ;;
    *) echo "usage: $0 [--check] [--test]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$check" = 1 ]; then
  echo "Missing packages: ${missing[*]}"
  exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}; installing them through sudo."
  exec sudo "$0" "$@"
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
