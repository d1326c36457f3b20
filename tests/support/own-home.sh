#!/bin/sh
# Runs a test (the command given) with HOME and the XDG folders in a new
# temporary folder of its own, removed when it ends: nothing a test writes
# (an export into the documents folder, Qt's own settings) lands in the
# home of the user running the tests, and two runs of the suite side by
# side share nothing there.
home=$(mktemp -d "${TMPDIR:-/tmp}/zeva-test-home.XXXXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/runtime" || exit 1
chmod 0700 "$home/runtime"
# The real home, for the test that checks this set-up.
ZEVA_TEST_REAL_HOME="${HOME:-}"
HOME="$home"
XDG_CONFIG_HOME="$home/.config"
XDG_DATA_HOME="$home/.local/share"
XDG_STATE_HOME="$home/.local/state"
XDG_CACHE_HOME="$home/.cache"
XDG_RUNTIME_DIR="$home/runtime"
# The database of the user's own setting (a shared installation exports it
# for every log-in) is never a test's: a test names its own.
unset ZEVA_DATABASE
# The server watches which statements read the live line tables
# (server/core/LineWatch.h): only the store's may, in a procedure or in a
# command of its own.
ZEVA_WATCH_LINE_READS=1
ZEVA_WATCH_COMMANDS=1
export ZEVA_WATCH_LINE_READS ZEVA_WATCH_COMMANDS ZEVA_TEST_REAL_HOME HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
"$@"
