#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under ctest
# on Qt's offscreen platform. The build is build/dev, where scripts/run.sh
# builds the program with the same flags: after it only the tests compile. The tests registered for both engines run a
# second time on PostgreSQL, in a throw-away cluster started here and stopped
# on every way out (scripts/pg-cluster.sh); ZEVA_TEST_PG already set names a
# cluster of your own instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
scripts/build.sh dev
export QT_QPA_PLATFORM=offscreen
# shellcheck source=scripts/pg-cluster.sh
. scripts/pg-cluster.sh
if [ -z "${ZEVA_TEST_PG:-}" ]; then
  trap pg_cluster_stop EXIT
  pg_cluster_start owned || echo "The PostgreSQL runs (label postgresql) are reported as skipped." >&2
fi
# Two tests a core: many wait (on a lock another process holds, on the
# PostgreSQL server working on their statement), and one a core left the
# cores idle meanwhile (docs/performance.md). A -j given here wins.
ctest --preset dev -j"$(( $(nproc) * 2 ))" "$@"
