#!/usr/bin/env bash
# Pictures of every step screen in Japanese and in English for the README,
# taken by the language-file walk test under a virtual display, made small
# and written into docs/screens/. Needs a build (scripts/build.sh), xvfb
# and ImageMagick.
#   scripts/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
test_bin="$build/bin/qt_wizard_tst_langFilesWalk"
out="$root/docs/screens"
[ -x "$test_bin" ] || { echo "make-screenshots: build first ($test_bin is missing)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TARNIX_SHOT_DIR="$work" xvfb-run -a -s "-screen 0 1280x900x24" "$test_bin" >"$work/log.txt" 2>&1 ||
  { cat "$work/log.txt" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/step*.png
# One picture of each screen (slot = 10 x mode + step): the start, the
# mode, Normal mode's steps, the send and the read-back, Simple R/W mode's
# own screens and Compatible mode's common settings and confirmation.
for slot in 00 01 02 03 04 05 08 12 14 15 16 22 24; do
  for lang in ja en; do
    f="$work/step$slot-$lang.png"
    [ -f "$f" ] || { echo "make-screenshots: no picture of step $slot ($lang)" >&2; exit 1; }
    # Smaller, in a 64-colour palette: a few dozen KB each.
    convert "$f" -resize 70% -colors 64 -strip "PNG8:$out/step$slot-$lang.png"
  done
done
ls "$out"
