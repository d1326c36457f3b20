#!/usr/bin/env bash
# The README pasted in order, as a newcomer would: prints a "set -e" script
# made of every ```sh block of README.md in the order they stand, a timed
# section for each heading that has one. A few lines are wrapped so the
# script runs without anyone at the keyboard (the list below, printed at the
# top of the script): password prompts get their answer on standard input,
# each start of the program runs on a virtual X server and is closed once its
# window is up, the slow maintenance run gets a Ctrl-C once it has moved a
# piece (it must stop with exit code 3) and runs again to its end, and the
# tests run 3 at a time. A wrap that no longer matches its line stops the
# extraction: the README changed and the wraps with it.
#
# Of blocks the README offers as alternatives (fenced "```sh TAG", e.g. the
# two installs "usr-local" and "opt") the walk takes those of one TAG:
# --choose TAG, the first tag the README shows unless told.
#
# The walk lists the machine's files outside the home (/usr/local, /opt,
# /srv, /etc/profile.d, /etc/postgresql), the group zeva and the walk's
# PostgreSQL databases and role at its start, before the install and after
# the removal, and at its end: the removal must give back what was there
# before the install, and the undoing of the set-up what was there before
# the walk. A difference fails the walk.
#
#   tools/readme-walk.sh [--choose TAG] [README.md] > walk.sh
#   setsid taskset -c 0-5 bash walk.sh > walk.log 2>&1 < /dev/null
#   tools/readme-walk.sh --summary walk.log
#   tools/readme-walk.sh --clean ~newcomer/zeva     (as root, afterwards)
# WALK_CTEST="-R pattern" in walk.sh's environment narrows the tests ctest
# runs (scripts/test.sh still builds everything); WALK_SKIP_TESTS=1 leaves
# scripts/test.sh out (says so in the log), for a walk of the other
# sections on a machine that has no hour to spare.
#
# Run walk.sh in a fresh clone, as an ordinary user with sudo (it installs,
# writes /etc/profile.d and starts PostgreSQL): docs/how-to-add.md, "The
# README, pasted in order".
set -euo pipefail

# pattern<TAB>replacement (sed, basic regular expressions) of one wrap.
read -r -d '' WRAPS <<'EOF' || true
^\(scripts/run\.sh\)\( \|$\)	walk_window \1\2
&& \(scripts/run\.sh\)\( \|$\)	\&\& walk_window \1\2
^\(ZEVA_DATABASE="\$pg"\) \(scripts/run\.sh\)\( \|$\)	\1 walk_window \2\3
^\(zevaadmin password "\$db" 1001\)$	walk_says "$walk_pw" | \1
^\(zevaadmin password "\$db" commission\)$	walk_says "$walk_code" | \1
^\(sudo -u postgres createuser -p "\$pgport" --pwprompt zeva\)\( \|$\)	walk_says "$walk_pgpw" "$walk_pgpw" | \1\2
^\(read -rsp "[^"]*" pgpw\) \(&& echo\)$	\1 <<< "$walk_pgpw" \2
^\(zevaadmin [a-z]* "\$db" .* --rest [0-9]*\)\( \|$\)	walk_ctrl_c \1\2
^\(scripts/test\.sh\)$	walk_tests \1 -j3 $WALK_CTEST
EOF

# What the log says of each section and of the two builds.
summary() {
  local log=$1
  echo "Sections (wall time):"
  grep -a '^=== walk: ' "$log" | sed 's/^=== walk: /  /'
  echo "Build steps (ninja [n/N] lines of each build):"
  awk '/^=== walk: section / { sec = $0; sub(/^=== walk: section /, "", sec); sub(/ \([0-9:]+\)$/, "", sec) }
       /^\[[1-9][0-9]*\/[0-9]+\] / { split($1, a, /[][\/]/); last[sec] = a[3]; n[sec]++ }
       END { for (s in n) printf "  %s: %d steps, the last [n/%s]\n", s, n[s], last[s] }' "$log"
  # An object compiled by two builds would be one compiled twice.
  awk '/^=== walk: section / { sec++ }
       /^\[[0-9]+\/[0-9]+\] Building/ { if ($NF in seen && seen[$NF] != sec) twice++; seen[$NF] = sec }
       END { printf "  objects compiled by more than one build: %d\n", twice + 0 }' "$log"
  grep -a -E 'tests passed|tests failed|Total Test time|PostgreSQL test cluster:' "$log" | sed 's/^/  /' || true
}

# What a walk that stopped half-way left outside the newcomer's home, removed
# as root: either install (by the list it kept), the profile lines and the
# menu link, the shared folder and group, and in the PostgreSQL cluster the
# walk's databases, role and certificate; the cluster is stopped.
clean() {
  local clone=$1 prefix
  [ "$(id -u)" -eq 0 ] || { echo "--clean runs as root" >&2; exit 2; }
  for prefix in /usr/local /opt/zeva; do
    if [ -f "$prefix/share/zeva/install_manifest.txt" ]; then "$clone/scripts/uninstall.sh" "$prefix"; fi
  done
  rm -f /etc/profile.d/zeva.sh /etc/profile.d/zeva-path.sh /usr/local/share/applications/zeva.desktop
  if [ -d /usr/local/share/applications ]; then rmdir --ignore-fail-on-non-empty /usr/local/share/applications; fi
  rm -rf /opt/zeva /srv/zeva
  if getent group zeva > /dev/null; then groupdel zeva; fi
  if pg_ctlcluster 15 main status > /dev/null 2>&1; then
    runuser -u postgres -- psql -q -c "DROP DATABASE IF EXISTS zeva" -c "DROP DATABASE IF EXISTS zeva_replaced" \
      -c "DROP DATABASE IF EXISTS zeva_restored" -c "DROP ROLE IF EXISTS zeva" \
      -c "ALTER SYSTEM RESET ssl" -c "ALTER SYSTEM RESET ssl_cert_file" -c "ALTER SYSTEM RESET ssl_key_file"
    pg_ctlcluster 15 main stop
  fi
  rm -f /etc/postgresql/15/main/zeva-server.crt /etc/postgresql/15/main/zeva-server.key
}

if [ "${1:-}" = --clean ]; then
  clean "${2:?the clone of the walk, e.g. /home/newcomer/zeva}"
  exit 0
fi
if [ "${1:-}" = --summary ]; then
  summary "${2:?the log of a walk}"
  exit 0
fi

choose=
if [ "${1:-}" = --choose ]; then
  choose=${2:?--choose TAG, e.g. usr-local or opt}
  shift 2
fi
readme=${1:-README.md}
[ -f "$readme" ] || { echo "no $readme" >&2; exit 2; }

# The blocks, each line prefixed by the heading it stands under.
# A block fenced "```sh TAG" is taken when TAG is the one chosen (the first
# tag met unless --choose names one) and skipped otherwise.
read -r -d '' blocks <<'EOF' || true
/^```/ { if (inblock || skip) { inblock = 0; skip = 0; next }
         if ($0 ~ /^```sh( [a-z-]+)?$/) {
           tag = $0; sub(/^```sh ?/, "", tag)
           if (tag != "" && choose == "") choose = tag
           if (tag != "" && tag != choose) { skip = 1; next }
           if (tag != "") taken = 1
           inblock = 1; if (head != shown) { print "@@SECTION " head; shown = head } next } }
skip { next }
inblock { print; next }
/^#+ / { head = $0; sub(/^#+ /, "", head) }
END { if (choose != "" && !taken) { print "readme-walk: no block is fenced sh " choose > "/dev/stderr"; exit 1 } }
EOF
body=$(awk -v choose="$choose" "$blocks" "$readme")

wrapped=""
while IFS=$'\t' read -r pat rep; do
  [ -n "$pat" ] || continue
  hits=$(printf '%s\n' "$body" | grep -c -e "$pat" || true)
  if [ "$hits" -eq 0 ]; then
    echo "readme-walk: the wrap '$pat' matches no line of $readme" >&2
    exit 1
  fi
  # '#' is in no wrap: the sed delimiter.
  wrapped+=$(printf '%s\n' "$body" | grep -e "$pat" | sed "s#$pat#$rep#" | sed 's/^/#   /')$'\n'
  body=$(printf '%s\n' "$body" | sed "s#$pat#$rep#")
done <<< "$WRAPS"

cat <<'EOF'
#!/usr/bin/env bash
# Made by tools/readme-walk.sh from README.md: its shell blocks in order.
set -e
export JOBS=${JOBS:-3}
walk_started=$SECONDS
walk_section_started=$SECONDS
walk_section_name=
walk_pw=Walk-1001-$RANDOM$RANDOM
walk_code=WALKCODE$RANDOM
walk_pgpw=walk-pg-$RANDOM$RANDOM

walk_says() { printf '%s\n' "$@"; }
walk_tests() {
  if [ -n "${WALK_SKIP_TESTS:-}" ]; then echo "=== walk: left out (WALK_SKIP_TESTS): $*"; else "$@"; fi
}

walk_end_section() {
  [ -n "$walk_section_name" ] || return 0
  echo "=== walk: $walk_section_name: $((SECONDS - walk_section_started)) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
  # One database: what the program would open is what "$db" names.
  if [ -n "${db:-}" ] && [ -x build/dev/zeva ]; then
    if build/dev/zeva --paths | grep -qxF "Database: $db"; then
      echo "=== walk: one database: $db"
    else
      echo "=== walk: the program opens $(build/dev/zeva --paths | head -1), db names $db"
      exit 1
    fi
  fi
}
walk_section() {
  walk_end_section
  walk_section_name=$1
  walk_section_started=$SECONDS
  echo "=== walk: section $1 ($(date -u +%H:%M:%S))"
  case "$1" in
    "Install it on a workstation") walk_snapshot > ~/walk-files-before-install.txt ;;
    "Undo the machine-wide set-up") walk_compare ~/walk-files-before-install.txt "the removal of the installed program" ;;
  esac
}

# What the walk may leave outside the home: the files under the folders the
# README writes to, the group, the walk's PostgreSQL databases and role.
walk_snapshot() {
  find /usr/local /opt /srv /etc/profile.d /etc/postgresql -xdev 2>/dev/null | sort || true
  getent group zeva || true
  sudo -n -u postgres psql -p "${pgport:-5432}" -XAtc "select 'database ' || datname from pg_database
      where datname like 'zeva%' union all select 'role ' || rolname from pg_roles where rolname like 'zeva%'" \
      2>/dev/null || true
}
walk_compare() {
  local before=$1 what=$2
  if walk_snapshot | diff "$before" - > ~/walk-files-diff.txt; then
    echo "=== walk: after $what the machine's files are as before ($(wc -l < "$before") entries)"
  else
    echo "=== walk: after $what the machine's files differ (< before, > after):"
    sed 's/^/    /' ~/walk-files-diff.txt
    exit 1
  fi
}

# The run given, stopped with Ctrl-C (SIGINT) once it has printed its first
# progress line: it must end with exit code 3; then the same run again,
# which must finish the work.
walk_ctrl_c() {
  local pid status err waited=0
  err=$(mktemp)
  "$@" 2> >(tee "$err" >&2) &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && [ ! -s "$err" ] && [ "$waited" -lt 300 ]; do
    sleep 0.2
    waited=$((waited + 1))
  done
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" && status=0 || status=$?
  rm -f "$err"
  echo "=== walk: Ctrl-C after the first progress line: exit code $status"
  [ "$status" -eq 3 ] || return 1
  "$@"
}

# Starts the program (after its build, when the command builds) on a
# virtual screen of 1366x768, waits for its first window, prints the
# windows' names and sizes and closes it. A program that ends before a
# window showed fails the walk.
walk_window() {
  local pid zeva= display= xauth= waited=0 status
  xvfb-run -a -s "-screen 0 1366x768x24" "$@" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$zeva" ]; then
      zeva=$(pgrep -u "$(id -u)" -x zeva | head -1 || true)
    elif [ -z "$display" ]; then
      # xvfb-run's display and its cookie, which xwininfo needs too
      display=$(tr '\0' '\n' < "/proc/$zeva/environ" 2>/dev/null | sed -n 's/^DISPLAY=//p' || true)
      xauth=$(tr '\0' '\n' < "/proc/$zeva/environ" 2>/dev/null | sed -n 's/^XAUTHORITY=//p' || true)
    # Qt's hidden clipboard window comes with the application object, before
    # the program's first run has made its demo database: not a window.
    elif XAUTHORITY=$xauth xwininfo -display "$display" -root -children 2>/dev/null | grep '^ *0x[0-9a-f]* "' |
        grep -qv '"Qt Selection Owner'; then
      sleep 3
      echo "=== walk: window up after $waited s:"
      XAUTHORITY=$xauth xwininfo -display "$display" -root -children | grep '^ *0x[0-9a-f]* "' | sed 's/^/    /'
      kill "$zeva"
      wait "$pid" || true
      return 0
    fi
    if [ -n "$zeva" ]; then
      waited=$((waited + 1))
      if [ "$waited" -gt 300 ]; then echo "=== walk: no window in 300 s"; kill "$zeva"; return 1; fi
    fi
    sleep 1
  done
  wait "$pid" && status=0 || status=$?
  echo "=== walk: the command ended ($status) before a window showed"
  return 1
}
trap 'status=$?; walk_end_section; echo "=== walk: ended with $status after $((SECONDS - walk_started)) s"' EXIT
EOF
printf '# Wrapped lines (as they run):\n%s' "$wrapped"
printf 'walk_snapshot > ~/walk-files-at-start.txt\n'
printf '%s\n' "$body" | sed 's/^@@SECTION \(.*\)$/walk_section "\1"/'
printf 'walk_end_section\nwalk_section_name=\nwalk_compare ~/walk-files-at-start.txt "the whole walk"\n'
