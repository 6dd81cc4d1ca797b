#!/usr/bin/env bash
# Makes Data self-extracting: appends the 996-byte configuration block
# (extract silently into the program's own folder: no questions, no folder
# dialog, open nothing) and an LHA archive of the data set to the linked
# program. Skips, leaving the bare program, when the data set or jlha (with
# its Java) is missing. Never strip Data after this step.
#   append_data.sh PROGRAM DATA_DIR
set -euo pipefail
prog="$1"
data="$2"
if [ ! -d "$data" ] || [ -z "$(ls -A "$data" 2>/dev/null)" ]; then
  echo "append_data: no data set in $data; Data stays without an archive"
  exit 0
fi
if ! command -v jlha >/dev/null || ! command -v java >/dev/null; then
  echo "append_data: jlha is not installed; Data stays without an archive"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Level 2 headers, cp932 names, -lh5- (stored where that does not pack).
entries=()
while IFS= read -r -d '' e; do entries+=("$(basename "$e")"); done \
  < <(find "$data" -mindepth 1 -maxdepth 1 -print0 | sort -z)
(cd "$data" && jlha c2yq "$work/data.lzh" "${entries[@]}" >/dev/null)
# The block: magic, variant '3', 'U'; destination and program empty; no
# questions = 1 (784), open folder = 0 (788), delete after run = 0 (792),
# no folder dialog = 1 (796), archive CRC = 0 (800); question texts empty.
{
  printf 'MIRVEL3U'
  head -c $((784 - 8)) /dev/zero
  printf '\001\000\000\000'
  printf '\000\000\000\000'
  printf '\000\000\000\000'
  printf '\001\000\000\000'
  head -c $((996 - 800)) /dev/zero
} > "$work/block"
[ "$(stat -c %s "$work/block")" = 996 ] || { echo "append_data: bad block size" >&2; exit 1; }
cat "$work/block" "$work/data.lzh" >> "$prog"
echo "append_data: appended $(stat -c %s "$work/data.lzh") archive bytes to $prog"
