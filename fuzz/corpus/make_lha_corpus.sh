#!/usr/bin/env bash
# Writes the long seeds of the LHA fuzz targets (the short ones are older
# hand-picked inputs; this leaves them alone):
#
#   fuzz_lha_decode/lh1-rebuild   32768 codes of no match (the decoder
#       fixtures' counts.txt): the adaptive tree reaches its count limit and
#       is rebuilt
#   fuzz_lha_decode/lh2-rebuild   the decoder fixtures' lh2-adaptive.lzh:
#       the position tree grows through all its codes and both trees are
#       rebuilt
#   fuzz_lha_decode/lh5-long, lh6-long, lh7-long  a 96 KiB file of skewed
#       random bytes: codes longer than the lookup bits, several blocks and
#       window wraps, packed input well over one 64 KiB read
#   fuzz_lha_archive/lzs_l0.lzh     -lzs- entries
#   fuzz_lha_archive/sfx_image.bin  Data's own file in small: an ELF image,
#       the configuration block with the archive's CRC-32, then the archive
#   fuzz_lha_archive/lh7_long.lzh   the long file at level 1 (reads across
#       the file stream's buffer)
#
# Decoder seeds start with the target's 5 bytes: method index, read
# pattern, unpacked size (24 bits, little-endian). Needs python3, a JDK and
# libjlha-java. Running it again reproduces the committed bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../../tests/installer/fixtures"
jar=/usr/share/java/jlha.jar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
javac -d "$work" -cp "$jar" "$fixtures/tools/MkLzh.java"

python3 - "$work/skewed.dat" <<'PY'
import random, sys
r = random.Random(20261227)
# Byte k with weight 0.965^k: common bytes get short codes, the rare ones
# codes of 13..16 bits; few matches.
weights = [0.965 ** k for k in range(256)]
data = bytes(r.choices(range(256), weights, k=96 * 1024))
open(sys.argv[1], "wb").write(data)
PY
for m in lh5 lh6 lh7; do
    java -cp "$jar:$work" MkLzh "$work/$m.lzh" "-$m-" 2 "skewed.dat=$work/skewed.dat"
done
java -cp "$jar:$work" MkLzh "$work/lh7_long.lzh" -lh7- 1 "skewed.dat=$work/skewed.dat"

python3 - "$here" "$fixtures" "$work" <<'PY'
import struct, sys, zlib
here, fixtures, work = sys.argv[1:4]
methods = ["-lh0-", "-lz4-", "-lh1-", "-lh2-", "-lh3-", "-lh4-", "-lh5-",
           "-lh6-", "-lh7-", "-lzs-", "-lz5-", "-lh8-"]

def entries(archive):
    """(name, method, packed bytes, unpacked size) of each entry, levels 0-2."""
    b = open(archive, "rb").read()
    at = 0
    while at < len(b) and b[at]:
        level = b[at + 20]
        method = b[at + 2:at + 7].decode()
        packed = struct.unpack_from("<I", b, at + 7)[0]
        unpacked = struct.unpack_from("<I", b, at + 11)[0]
        if level == 2:
            size = struct.unpack_from("<H", b, at)[0]
            ext = at + 24
            name = None
            nxt = struct.unpack_from("<H", b, ext)[0]
            p = at + 26
            while nxt:
                if b[p] == 1:
                    name = b[p + 1:p + nxt - 2].decode()
                p, nxt = p + nxt, struct.unpack_from("<H", b, p + nxt - 2)[0]
        else:
            size = b[at] + 2
            name = b[at + 22:at + 22 + b[at + 21]].decode()
            if level == 1:
                p = at + size
                nxt = struct.unpack_from("<H", b, p - 2)[0]
                while nxt:
                    p, nxt, packed = p + nxt, struct.unpack_from("<H", b, p + nxt - 2)[0], packed - nxt
                size = p - at
        yield name, method, b[at + size:at + size + packed], unpacked
        at += size + packed

def seed(name, method, packed, unpacked, pattern):
    head = bytes([methods.index(method), pattern]) + struct.pack("<I", unpacked)[:3]
    open("%s/fuzz_lha_decode/%s" % (here, name), "wb").write(head + packed)

for archive, entry, seedName, pattern in (("lh1.lzh", "counts.txt", "lh1-rebuild", 0x81),
                                          ("lh2-adaptive.lzh", "adaptive.dat", "lh2-rebuild", 0x05)):
    for name, method, packed, unpacked in entries("%s/decoders/%s" % (fixtures, archive)):
        if name == entry:
            seed(seedName, method, packed, unpacked, pattern)
for m, pattern in (("lh5", 0x93), ("lh6", 0x21), ("lh7", 0x00)):
    (name, method, packed, unpacked), = entries("%s/%s.lzh" % (work, m))
    seed(m + "-long", method, packed, unpacked, pattern)

open(here + "/fuzz_lha_archive/lzs_l0.lzh", "wb").write(open(fixtures + "/archives/lzs_l0.lzh", "rb").read())
open(here + "/fuzz_lha_archive/lh7_long.lzh", "wb").write(open(work + "/lh7_long.lzh", "rb").read())

# A 64-bit ELF header, a null section and one section of 100 bytes: the
# image ends at 292. Then the 996-byte block and the archive.
archive = open(fixtures + "/archives/lh5_l2.lzh", "rb").read()
elf = bytearray(64)
elf[0:4] = b"\x7fELF"
elf[4], elf[5], elf[6] = 2, 1, 1
struct.pack_into("<Q", elf, 40, 64)     # section headers at 64
struct.pack_into("<HH", elf, 58, 64, 2)  # of 64 bytes each, two
sections = bytes(64) + struct.pack("<IIQQQQIIQQ", 1, 1, 0, 0, 192, 100, 0, 0, 1, 0)
image = bytes(elf) + sections + bytes(range(100))
assert len(image) == 292

def text(s, field):
    u = s.encode("utf-16-le")[:field - 2]
    return u + bytes(field - len(u))

block = (b"MIRVEL3U" + text("%temp%", 520) + text("", 256) + struct.pack("<5I", 1, 0, 0, 1, zlib.crc32(archive))
         + text("Data", 64) + text("", 128))
assert len(block) == 996
open(here + "/fuzz_lha_archive/sfx_image.bin", "wb").write(image + block + archive)
PY
ls -l "$here"/fuzz_lha_decode "$here"/fuzz_lha_archive
