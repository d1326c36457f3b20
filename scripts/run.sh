#!/usr/bin/env bash
# Builds the program and zevaadmin (preset dev, in build/dev; no tests,
# benchmarks or other tools) and starts the program on the demo database.
# scripts/test.sh builds in the same folder with the same flags, so it then
# compiles only the tests, and run.sh after test.sh builds nothing. Run it as
# yourself: the build stays yours and the database is in your home. Packages
# that are missing are installed first through sudo (scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
  echo "Run scripts/run.sh as yourself, without sudo: under sudo the build would belong to root" >&2
  echo "and the program would keep its database in root's home. Packages: sudo scripts/deps.sh" >&2
  exit 1
fi
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target zeva zevaadmin -j"${JOBS:-$(nproc)}"
exec build/dev/zeva "$@"
