#!/usr/bin/env bash
# Makes the self-extracting Data: the linked program, then the 996-byte
# configuration block (extract silently into the program's own folder: no
# questions, no folder dialog, open nothing), then an LHA archive of the
# data set, written as OUTPUT. The linked program itself is never changed,
# so running this again gives the same OUTPUT, never a second archive.
# Without a data set OUTPUT is the bare program. Never strip Data after
# this step.
#   append_data.sh PROGRAM OUTPUT DATA_DIR
set -euo pipefail
prog="$1"
output="$2"
data="$3"
here=$(cd "$(dirname "$0")" && pwd)
writer="$here/../../scripts/make-data-archive.py"

out_dir=$(dirname "$output")
mkdir -p "$out_dir"
# Assembled beside OUTPUT and renamed into place: a failure leaves no
# half-made program behind.
tmp=$(mktemp "$out_dir/.Data.XXXXXX")
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$tmp"' EXIT

if [ ! -d "$data" ] || [ -z "$(ls -A "$data" 2>/dev/null)" ]; then
  echo "append_data: no data set in $data; Data stays without an archive"
  cp "$prog" "$tmp"
  chmod 755 "$tmp"
  mv -f "$tmp" "$output"
  exit 0
fi
if ! command -v python3 >/dev/null; then
  echo "append_data: python3 is needed to pack the data set (scripts/setup.sh installs it)" >&2
  exit 1
fi
# Level 2 headers, cp932 names, stored entries, one fixed time: the same
# data set gives the same bytes.
python3 "$writer" "$data" "$work/data.lzh"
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
cat "$prog" "$work/block" "$work/data.lzh" > "$tmp"
chmod 755 "$tmp"
mv -f "$tmp" "$output"
echo "append_data: $output carries $(stat -c %s "$work/data.lzh") archive bytes"
