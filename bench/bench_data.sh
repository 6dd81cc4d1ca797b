#!/usr/bin/env bash
# Extraction speed of Data against the Debian extractors. Builds a ~40 MB
# mixed text + binary tree in /tmp, packs it with jlha as -lh5-, -lh6- and
# -lh7- (level 2), then extracts each archive with our Data
# ("Data.run /o /h /n ARCHIVE DEST"), bsdtar, 7zz and lhasa (those present),
# alternating the programs round by round, and prints the best wall time of
# each and the ratio ours / bsdtar (the target is <= 0.5).
#   bench/bench_data.sh [ROUNDS]      (build first: scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS="${1:-3}"
DATA="${TARNIX_BUILD_DIR:-build}/bin/Data.run"
[ -x "$DATA" ] || { echo "build Data first (scripts/build.sh)"; exit 1; }
command -v jlha >/dev/null || { echo "jlha is needed to make the archives"; exit 1; }
DATA=$(realpath "$DATA")
WORK=/tmp/tarnix-bench-data
TREE="$WORK/tree"
mkdir -p "$WORK"

if [ ! -f "$TREE/.done" ]; then
  rm -rf "$TREE"
  mkdir -p "$TREE"
  python3 - "$TREE" <<'PY'
import os, random, sys
root = sys.argv[1]
r = random.Random(42)
words = ("register trigger device model address value setting mode read write table "
         "controller parameter instrument data common simple compatible status error "
         "温度 設定 計測 制御 デバイス").split()
# About 22 MB of text: definition-like CSV and prose.
for i in range(220):
    d = os.path.join(root, "text", "%02d" % (i % 12))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "file%03d.csv" % i), "w", encoding="utf-8") as f:
        n = 0
        while n < 100000:
            line = ",".join(r.choice(words) if r.random() < 0.6 else str(r.randrange(100000)) for _ in range(12)) + "\n"
            f.write(line)
            n += len(line.encode())
# About 6 MB that does not pack.
os.makedirs(os.path.join(root, "random"), exist_ok=True)
for i in range(6):
    with open(os.path.join(root, "random", "r%d.bin" % i), "wb") as f:
        f.write(r.randbytes(1 << 20))
# About 12 MB of structured binary: the machine's own programs and libraries.
os.makedirs(os.path.join(root, "bin"), exist_ok=True)
total = 0
for d in ("/usr/bin", "/usr/lib/x86_64-linux-gnu"):
    for name in sorted(os.listdir(d)):
        p = os.path.join(d, name)
        if total > 12 << 20 or not os.path.isfile(p) or os.path.islink(p):
            continue
        size = os.path.getsize(p)
        if 20000 < size < 2000000:
            with open(p, "rb") as src, open(os.path.join(root, "bin", name), "wb") as dst:
                dst.write(src.read())
            total += size
PY
  touch "$TREE/.done"
fi
echo "tree: $(du -sm --exclude=.done "$TREE" | cut -f1) MB"

for m in 5 6 7; do
  a="$WORK/bench_lh$m.lzh"
  if [ ! -f "$a" ]; then
    opt=$([ "$m" = 5 ] && echo "c2q" || echo "c2o${m}q")
    (cd "$TREE" && jlha "$opt" "$a" text random bin >/dev/null)
  fi
done

now() { date +%s.%N; }
declare -A best
run() { # tool archive
  local tool="$1" a="$2" out="$WORK/out-$1"
  rm -rf "$out"
  mkdir -p "$out"
  local t0 t1 rc=0
  t0=$(now)
  case "$tool" in
    Data) QT_QPA_PLATFORM=offscreen "$DATA" /o /h /n "$a" "$out" >/dev/null 2>"$WORK/data.err" || rc=$? ;;
    bsdtar) bsdtar -xf "$a" -C "$out" || rc=$? ;;
    7zz) 7zz x -y -bd -o"$out" "$a" >/dev/null || rc=$? ;;
    lhasa) (cd "$out" && lhasa xq "$a" >/dev/null) || rc=$? ;;
  esac
  t1=$(now)
  if [ "$rc" != 0 ]; then echo "FAILED"; return; fi
  echo "$t1 - $t0" | bc
}

tools=(Data)
for t in bsdtar 7zz lhasa; do command -v "$t" >/dev/null && tools+=("$t"); done
echo "extractors: ${tools[*]}; rounds: $ROUNDS"
for m in 5 6 7; do
  a="$WORK/bench_lh$m.lzh"
  for t in "${tools[@]}"; do best[$t]=""; done
  for ((i = 0; i < ROUNDS; i++)); do
    for t in "${tools[@]}"; do
      s=$(run "$t" "$a")
      if [ "$s" = FAILED ]; then best[$t]=FAILED; continue; fi
      [ "${best[$t]}" = FAILED ] && continue
      if [ -z "${best[$t]}" ] || [ "$(echo "$s < ${best[$t]}" | bc)" = 1 ]; then best[$t]=$s; fi
    done
  done
  line="-lh$m- ($(stat -c %s "$a") bytes):"
  for t in "${tools[@]}"; do line+="  $t ${best[$t]}"; done
  if [ "${best[Data]}" = FAILED ]; then
    line+="  (Data failed: $(grep -m1 '^Data:' "$WORK/data.err" || true))"
  elif [ -n "${best[bsdtar]:-}" ] && [ "${best[bsdtar]}" != FAILED ]; then
    line+="  ours/bsdtar $(echo "scale=2; ${best[Data]} / ${best[bsdtar]}" | bc) (target <= 0.5)"
  fi
  echo "$line"
done
rm -rf "$WORK"/out-*
