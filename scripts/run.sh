#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
exec build/release/zeva "$@"
