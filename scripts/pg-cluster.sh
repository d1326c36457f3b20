#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, in a temporary folder, on a
# Unix socket only (no TCP port). Sourced by scripts/test.sh:
#   pg_cluster_start   sets ZEVA_TEST_PG to its connection and
#                      ZEVA_PG_CLUSTER to its folder; stopped again by
#   pg_cluster_stop    (the caller traps EXIT to call it on every path).
# Run on its own ("scripts/pg-cluster.sh start|stop DIR") for a cluster by hand.

PGBIN=${PGBIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
ZEVA_PG_PORT=${ZEVA_PG_PORT:-55432}

# PostgreSQL refuses to run as root: root runs it as the postgres user.
pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_cluster_start() {
  if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
    echo "PostgreSQL server not installed: the PostgreSQL runs of the tests are skipped." >&2
    return 1
  fi
  ZEVA_PG_CLUSTER=$(mktemp -d /tmp/zeva-pg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$ZEVA_PG_CLUSTER"; fi
  pg_as_owner "$PGBIN/initdb" -D "$ZEVA_PG_CLUSTER/data" -A trust -E UTF8 --locale=C.UTF-8 \
    -U postgres >"$ZEVA_PG_CLUSTER/initdb.log" 2>&1 || { cat "$ZEVA_PG_CLUSTER/initdb.log" >&2; return 1; }
  # Throw-away data: no fsync; enough connections for parallel tests.
  pg_as_owner "$PGBIN/pg_ctl" -D "$ZEVA_PG_CLUSTER/data" -l "$ZEVA_PG_CLUSTER/log" -w \
    -o "-k $ZEVA_PG_CLUSTER -p $ZEVA_PG_PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$ZEVA_PG_CLUSTER/log" >&2; return 1; }
  export ZEVA_PG_CLUSTER
  export ZEVA_TEST_PG="host=$ZEVA_PG_CLUSTER port=$ZEVA_PG_PORT user=postgres"
  echo "PostgreSQL test cluster: $ZEVA_TEST_PG"
}

pg_cluster_stop() {
  [ -n "${ZEVA_PG_CLUSTER:-}" ] && [ -d "$ZEVA_PG_CLUSTER" ] || return 0
  pg_as_owner "$PGBIN/pg_ctl" -D "$ZEVA_PG_CLUSTER/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$ZEVA_PG_CLUSTER"
  unset ZEVA_PG_CLUSTER ZEVA_TEST_PG
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start) pg_cluster_start && echo "stop with: $0 stop $ZEVA_PG_CLUSTER" ;;
    stop) ZEVA_PG_CLUSTER=${2:?folder}; pg_cluster_stop ;;
    *) echo "usage: $0 start | stop DIR" >&2; exit 2 ;;
  esac
fi
