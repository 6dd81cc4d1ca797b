#!/usr/bin/env python3
"""Writes an LHA archive of a folder tree, as Data extracts it.

    scripts/make-data-archive.py [--time SECONDS | --file-times] FOLDER ARCHIVE

What is inside FOLDER (not FOLDER itself) goes into ARCHIVE: every folder
as a directory entry (-lhd-) ahead of its contents, every file stored as it
is (-lh0-). The output is the same bytes from the same tree: entries in
sorted order, and one fixed time on all of them unless --time gives another
or --file-times takes the files' own modification times.

Format
------
Level-2 headers only, each with, in this order, the header CRC (0x00), the
name (0x01, cp932; files only) and the folders above the entry (0x02, cp932
names each closed by byte 0xFF). The time is in the base header as Unix
seconds; the attribute byte is 0x20 for files and 0x10 for folders; the OS
byte is 'w'. CRC-16 (reflected polynomial 0xA001, initial 0) over the data,
and over the whole header with its own CRC field taken as zero. A header
whose size would end in a 0 byte gets one padding byte (a 0 where a header
starts ends the archive). A single 0 byte closes the archive.

Whatever Data could not give back exactly is refused with a message and no
archive is written: names that do not encode in cp932 or that hold a
character the installer refuses, paths over 260 characters, files of 4 GiB
or more, and anything that is neither a file nor a folder (links too).
"""
import argparse
import os
import stat
import struct
import sys
import tempfile

# 2020-01-01 00:00:00 UTC: the time every entry carries by default.
DEFAULT_TIME = 1577836800

# What the installer's reader accepts (installer/LhaHeaderReader.h).
MAX_EXT_DATA = 4096
MAX_PATH_UNITS = 260
# Characters the installer refuses in an entry path, and its separator.
REFUSED = set('\\:*?"<>|') | {chr(c) for c in range(32)}

OS_ID = b"w"
ATTR_FILE = 0x20
ATTR_FOLDER = 0x10


def _crc_table():
    table = []
    for i in range(256):
        c = i
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
        table.append(c)
    return table


_TABLE = _crc_table()


def crc16(data, crc=0):
    for b in data:
        crc = (crc >> 8) ^ _TABLE[(crc ^ b) & 0xFF]
    return crc


class ArchiveError(Exception):
    pass


def encode_name(name, where):
    bad = sorted({c for c in name if c in REFUSED})
    if bad:
        raise ArchiveError(f"{where}: the name holds {''.join(bad)!r}, which Data cannot write")
    if name.endswith(" "):
        raise ArchiveError(f"{where}: a name ending in a space does not survive extraction")
    try:
        encoded = name.encode("cp932")
    except UnicodeEncodeError:
        encoded = None
    # Some characters encode one way only (to the code of a look-alike).
    if encoded is None or encoded.decode("cp932") != name:
        raise ArchiveError(f"{where}: the name has characters cp932 cannot hold")
    return encoded


def header(method, size, crc, time, attribute, name, folders, where):
    """The level-2 header of one entry; name is None for a folder entry."""
    exts = [(0x00, b"\0\0")]
    if name is not None:
        exts.append((0x01, name))
    if folders:
        exts.append((0x02, b"".join(f + b"\xff" for f in folders)))
    for _, data in exts:
        if len(data) > MAX_EXT_DATA:
            raise ArchiveError(f"{where}: the path is too long for an archive header")
    chain = b""
    for i, (kind, data) in enumerate(exts):
        nxt = 3 + len(exts[i + 1][1]) if i + 1 < len(exts) else 0
        chain += bytes([kind]) + data + struct.pack("<H", nxt)
    total = 26 + len(chain)
    padding = b"\0" if total & 0xFF == 0 else b""
    total += len(padding)
    if total > 0xFFFF:
        raise ArchiveError(f"{where}: the path is too long for an archive header")
    base = struct.pack("<H5sIIIBBHcH", total, method, size, size, time, attribute, 2, crc, OS_ID,
                       3 + len(exts[0][1]))
    h = bytearray(base + chain + padding)
    # The CRC field is the first two data bytes of the first extended header.
    struct.pack_into("<H", h, 27, crc16(h))
    return bytes(h)


def entries(root):
    """(path parts, is folder, full path, lstat) of everything below root:
    depth first, sorted by name, each folder ahead of its contents."""
    out = []

    def walk(folder, parts):
        try:
            names = sorted(os.listdir(folder))
        except OSError as e:
            raise ArchiveError(f"{folder}: {e.strerror}") from None
        for n in names:
            full = os.path.join(folder, n)
            st = os.lstat(full)
            if stat.S_ISDIR(st.st_mode):
                out.append((parts + [n], True, full, st))
                walk(full, parts + [n])
            elif stat.S_ISREG(st.st_mode):
                out.append((parts + [n], False, full, st))
            else:
                raise ArchiveError(f"{full}: neither a file nor a folder; Data could not give it back")

    walk(root, [])
    return out


def entry_time(st, fixed, where):
    if fixed is not None:
        return fixed
    t = int(st.st_mtime)
    if not 0 <= t <= 0xFFFFFFFF:
        raise ArchiveError(f"{where}: a modification time outside 1970-2106 does not fit the header")
    return t


def write_archive(root, out, fixed_time):
    for parts, is_folder, full, st in entries(root):
        rel = "/".join(parts)
        # As the installer joins it: a folder's path ends in its separator.
        joined = "\\".join(parts) + ("\\" if is_folder else "")
        if len(joined.encode("utf-16-le")) // 2 > MAX_PATH_UNITS:
            raise ArchiveError(f"{rel}: the path is longer than the {MAX_PATH_UNITS} characters Data takes")
        encoded = [encode_name(p, rel) for p in parts]
        t = entry_time(st, fixed_time, rel)
        if is_folder:
            out.write(header(b"-lhd-", 0, 0, t, ATTR_FOLDER, None, encoded, rel))
            continue
        try:
            with open(full, "rb") as f:
                data = f.read()
        except OSError as e:
            raise ArchiveError(f"{full}: {e.strerror}") from None
        if len(data) > 0xFFFFFFFF:
            raise ArchiveError(f"{rel}: 4 GiB or more does not fit a stored entry")
        out.write(header(b"-lh0-", len(data), crc16(data), t, ATTR_FILE, encoded[-1], encoded[:-1], rel))
        out.write(data)
    out.write(b"\0")


def main(argv):
    p = argparse.ArgumentParser(description="Writes a stored LHA archive of what is inside FOLDER.")
    when = p.add_mutually_exclusive_group()
    when.add_argument("--time", type=int, metavar="SECONDS",
                      help=f"Unix time for every entry (default {DEFAULT_TIME})")
    when.add_argument("--file-times", action="store_true", help="each entry's own modification time")
    p.add_argument("folder")
    p.add_argument("archive")
    a = p.parse_args(argv)
    if a.time is not None and not 0 <= a.time <= 0xFFFFFFFF:
        p.error("--time must lie between 0 and 4294967295")
    fixed = None if a.file_times else (DEFAULT_TIME if a.time is None else a.time)
    if not os.path.isdir(a.folder):
        print(f"make-data-archive: {a.folder} is not a folder", file=sys.stderr)
        return 1
    # Written beside the target and renamed into place: a failure leaves no
    # half archive behind, nor harms one that was there.
    target_dir = os.path.dirname(os.path.abspath(a.archive))
    fd, tmp = tempfile.mkstemp(prefix=".make-data-archive-", dir=target_dir)
    try:
        with os.fdopen(fd, "wb") as out:
            write_archive(a.folder, out, fixed)
        os.chmod(tmp, 0o644)
        os.replace(tmp, a.archive)
    except (ArchiveError, OSError) as e:
        os.unlink(tmp)
        print(f"make-data-archive: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
