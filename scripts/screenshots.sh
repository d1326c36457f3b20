#!/usr/bin/env bash
# Pictures of the main window after a search, at 1600x1000 and 1366x768,
# taken on a virtual X server (Xvfb): the window filling the screen, and at
# 1366x768 also a smaller window (not maximised).
#   scripts/screenshots.sh [output folder] [search text]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
text="${2:-SANTOS}"
mkdir -p "$out"
cmake --preset dev >/dev/null
cmake --build --preset dev --target searchshot -j3
shot=build/dev/tools/screenshot/searchshot
xvfb-run -a -s "-screen 0 1600x1000x24" "$shot" "$out/main-1600x1000.png" "$text"
xvfb-run -a -s "-screen 0 1366x768x24" "$shot" "$out/main-1366x768.png" "$text"
xvfb-run -a -s "-screen 0 1366x768x24" "$shot" "$out/main-1366x768-window.png" "$text" --window 1100x620
ls -1 "$out"/main-*.png
