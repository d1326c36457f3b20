#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, in a temporary folder, on a
# Unix socket only (no TCP port). Sourced by scripts/test.sh:
#   pg_cluster_start [owned]
#                      sets ZEVA_TEST_PG to its connection and
#                      ZEVA_PG_CLUSTER to its folder; stopped again by
#   pg_cluster_stop    (the caller traps EXIT to call it on every path), which
#                      prints the cluster's largest size and how long the
#                      removal took.
# "owned" marks the cluster as the calling shell's: should that shell be
# killed before its trap runs, the next pg_cluster_start stops and removes
# the cluster it left. Clusters without the mark (started by hand) are never
# touched by another.
# Run on its own ("scripts/pg-cluster.sh start|stop DIR") for a cluster by hand.

PGBIN=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
ZEVA_PG_PORT=${ZEVA_PG_PORT:-55432}

# PostgreSQL refuses to run as root: root runs it as the postgres user.
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Stops and removes the clusters left by owners that are gone (a run killed
# before its trap could run).
pg_cluster_remove_left() {
  local dir owner
  for dir in /tmp/zeva-pg.*; do
    [ -f "$dir/owner" ] || continue
    owner=$(cat "$dir/owner" 2>/dev/null) || continue
    [ -n "$owner" ] && [ ! -d "/proc/$owner" ] || continue
    pg_as_owner "$PGBIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    echo "Removed the PostgreSQL test cluster a killed run left: $dir" >&2
  done
}

# Records the cluster's largest size in kB (every 2 s, while the shell that
# started it lives) in DIR/peak.
pg_cluster_watch() {
  local dir=$1 shell=$2 size peak=0
  while [ -d "/proc/$shell" ] && [ -d "$dir/data" ]; do
    size=$(du -sk "$dir/data" 2>/dev/null | cut -f1)
    if [ "${size:-0}" -gt "$peak" ]; then
      peak=$size
      echo "$peak" >"$dir/peak"
    fi
    sleep 2 &
    wait $! || return 0
  done
}

pg_cluster_start() {
  if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
    echo "PostgreSQL server not installed: the PostgreSQL runs of the tests are skipped." >&2
    return 1
  fi
  pg_cluster_remove_left
  ZEVA_PG_CLUSTER=$(mktemp -d /tmp/zeva-pg.XXXXXX)
  if [ "${1:-}" = owned ]; then echo "$$" >"$ZEVA_PG_CLUSTER/owner"; fi
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$ZEVA_PG_CLUSTER"; fi
  pg_as_owner "$PGBIN/initdb" -D "$ZEVA_PG_CLUSTER/data" -A trust -E UTF8 --locale=C.UTF-8 \
    -U postgres >"$ZEVA_PG_CLUSTER/initdb.log" 2>&1 || { cat "$ZEVA_PG_CLUSTER/initdb.log" >&2; return 1; }
  # Throw-away data: no fsync; enough connections for parallel tests.
  pg_as_owner "$PGBIN/pg_ctl" -D "$ZEVA_PG_CLUSTER/data" -l "$ZEVA_PG_CLUSTER/log" -w \
    -o "-k $ZEVA_PG_CLUSTER -p $ZEVA_PG_PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$ZEVA_PG_CLUSTER/log" >&2; return 1; }
  export ZEVA_PG_CLUSTER
  export ZEVA_TEST_PG="host=$ZEVA_PG_CLUSTER port=$ZEVA_PG_PORT user=postgres"
  pg_cluster_watch "$ZEVA_PG_CLUSTER" "$$" </dev/null >/dev/null 2>&1 &
  ZEVA_PG_WATCH=$!
  echo "PostgreSQL test cluster: $ZEVA_TEST_PG"
}

pg_cluster_stop() {
  [ -n "${ZEVA_PG_CLUSTER:-}" ] && [ -d "$ZEVA_PG_CLUSTER" ] || return 0
  local started=$EPOCHREALTIME peak=0 took
  if [ -n "${ZEVA_PG_WATCH:-}" ]; then kill "$ZEVA_PG_WATCH" 2>/dev/null || true; wait "$ZEVA_PG_WATCH" 2>/dev/null || true; fi
  [ -f "$ZEVA_PG_CLUSTER/peak" ] && peak=$(cat "$ZEVA_PG_CLUSTER/peak")
  pg_as_owner "$PGBIN/pg_ctl" -D "$ZEVA_PG_CLUSTER/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$ZEVA_PG_CLUSTER"
  took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
  if [ "$peak" -gt 0 ]; then
    echo "PostgreSQL test cluster: largest size $((peak / 1024)) MB (measured every 2 s); stopped and removed in $took s"
  else
    echo "PostgreSQL test cluster: stopped and removed in $took s"
  fi
  unset ZEVA_PG_CLUSTER ZEVA_TEST_PG ZEVA_PG_WATCH
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start) pg_cluster_start && echo "stop with: $0 stop $ZEVA_PG_CLUSTER" ;;
    stop) ZEVA_PG_CLUSTER=${2:?folder}; pg_cluster_stop ;;
    *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
  esac
fi
