#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under ctest
# on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh dev
export QT_QPA_PLATFORM=offscreen
ctest --preset dev -j"$(nproc)" "$@"
