#!/usr/bin/env bash
# Removes what an install into PREFIX wrote, as README.md installs it: every
# file named in PREFIX/share/zeva/install_manifest.txt (the list
# `cmake --install` wrote, kept there by the install), the list itself, and
# the folders below PREFIX that are left empty. PREFIX's own first-level
# folders (bin, share) and PREFIX itself stay.
#   scripts/uninstall.sh /usr/local      (asks sudo where this user may not write)
#   scripts/uninstall.sh /opt/zeva
# A line of the list outside PREFIX, or climbing out of it, stops it before
# anything is removed: the list is read as root.
set -euo pipefail
prefix=${1:-}
if [ $# -ne 1 ] || [ "${prefix#/}" = "$prefix" ]; then
  echo "usage: $0 PREFIX (the folder it was installed in, e.g. /usr/local or /opt/zeva)" >&2
  exit 2
fi
prefix=${prefix%/}
manifest=$prefix/share/zeva/install_manifest.txt
if [ ! -f "$manifest" ]; then
  echo "No ZEVA installed in $prefix: $manifest is missing." >&2
  exit 1
fi
# cmake ends the list without a newline, hence the test after read.
while IFS= read -r f || [ -n "$f" ]; do
  case "$f" in
    "$prefix"/*/*) ;;
    *) echo "$manifest names $f, not a file of $prefix: nothing removed." >&2; exit 1 ;;
  esac
  case "/$f/" in
    */../* | */./*) echo "$manifest names $f, not a file of $prefix: nothing removed." >&2; exit 1 ;;
  esac
done < "$manifest"
if [ ! -w "$prefix/share/zeva" ] && [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$prefix"
fi
dirs=()
while IFS= read -r f || [ -n "$f" ]; do
  rm -f -- "$f"
  dirs+=("$(dirname -- "$f")")
done < "$manifest"
rm -f -- "$manifest"
dirs+=("$prefix/share/zeva")
# Each emptied folder, then its parents while they are empty, stopping
# above PREFIX's first level.
for d in "${dirs[@]}"; do
  while [ "$(dirname -- "$d")" != "$prefix" ] && [ "$d" != "$prefix" ] && rmdir -- "$d" 2>/dev/null; do
    d=$(dirname -- "$d")
  done
done
echo "Removed ZEVA from $prefix."
