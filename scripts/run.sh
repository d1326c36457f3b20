#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program and what it
# needs: no tests, benchmarks or tools) and starts it on the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zeva -j"$(nproc)"
exec build/release/zeva "$@"
