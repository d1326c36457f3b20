#!/usr/bin/env bash
# A long run of the operation-sequence test on both engines at once: N runs
# per engine side by side, each on a core of its own with its own seeds, the
# PostgreSQL runs on a throw-away cluster of their own on their cores. The
# steps are shared out evenly; the figures are added up at the end.
#
#   tests/opsequence/long_run.sh --steps 100000 --sqlite 3 --pg 3 --seed 900000
#
# Options: --steps N (per engine, default 100000), --sqlite N and --pg N
# (runs per engine, default 2 each; 0 leaves an engine out), --seed S (the
# first run's first seed; each further run starts 1000 higher), --first-core C
# (default 0), --binary PATH (default build/dev/tests/opsequence/test_op_sequence),
# --logs DIR (default build/long-run). A run's log names every failure with
# its seed; reproduce one with ZEVA_OPSEQ_SEED=<seed> ZEVA_OPSEQ_STEPS=500.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
steps=100000 sqlite=2 pg=2 seed=900000 core=0
binary=$root/build/dev/tests/opsequence/test_op_sequence logs=$root/build/long-run
while [ $# -gt 0 ]; do
  case "$1" in
    --steps) steps=$2; shift 2 ;;
    --sqlite) sqlite=$2; shift 2 ;;
    --pg) pg=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --first-core) core=$2; shift 2 ;;
    --binary) binary=$(realpath "$2"); shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    *) echo "usage: $0 [--steps N] [--sqlite N] [--pg N] [--seed S] [--first-core C] [--binary PATH] [--logs DIR]" >&2
       exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "no test program at $binary: build it first (cmake --build --preset dev --target test_op_sequence)" >&2; exit 2; }
mkdir -p "$logs"
rm -f "$logs"/sqlite-*.log "$logs"/pg-*.log
export QT_QPA_PLATFORM=offscreen ZEVA_OPSEQ_LENGTH=${ZEVA_OPSEQ_LENGTH:-500} ZEVA_OPSEQ_SHRINK_SECONDS=${ZEVA_OPSEQ_SHRINK_SECONDS:-120}
pids=()
run=0
for ((i = 0; i < sqlite; i++)); do
  ZEVA_OPSEQ_STEPS=$(((steps + sqlite - 1) / sqlite)) ZEVA_OPSEQ_SEED=$((seed + 1000 * run)) \
    taskset -c $core "$binary" longRun >"$logs/sqlite-$i.log" 2>&1 &
  pids+=($!)
  run=$((run + 1)) core=$((core + 1))
done
if [ "$pg" -gt 0 ]; then
  . "$root/scripts/pg-cluster.sh"
  pgcores=$core-$((core + pg - 1))
  # The cluster's processes on the runs' cores.
  taskset -pc "$pgcores" $$ >/dev/null
  ZEVA_PG_PORT=${ZEVA_PG_PORT:-55488} pg_cluster_start owned >/dev/null
  trap pg_cluster_stop EXIT
  for ((i = 0; i < pg; i++)); do
    ZEVA_ENGINE=postgresql ZEVA_OPSEQ_STEPS=$(((steps + pg - 1) / pg)) ZEVA_OPSEQ_SEED=$((seed + 1000 * run)) \
      taskset -c $core "$binary" longRun >"$logs/pg-$i.log" 2>&1 &
    pids+=($!)
    run=$((run + 1)) core=$((core + 1))
  done
fi
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
# Steps, sequences and failures per engine, added up.
for engine in sqlite postgresql; do
  { grep -h "long run on $engine:" "$logs"/*.log 2>/dev/null || true; } |
    awk -v e="$engine" '{ s += $6; q += $9; f += $(NF-1) } END { if (NR) printf "%s: %d runs, %d steps in %d sequences, %d failure(s)\n", e, NR, s, q, f }'
done
grep -h -A2 "Operation sequence failed" "$logs"/*.log 2>/dev/null | head -20 || true
exit $failed
