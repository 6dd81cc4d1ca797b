#!/usr/bin/env python3
"""Writes the Excel report templates that Data installs into ExcelBase/, or
checks them.

    scripts/make-excel-templates.py           write data/ExcelBase/*.xls
    scripts/make-excel-templates.py --check   fail when the committed files
                                              do not hold what the tables give

The layouts below are the source: each becomes a flat OpenDocument
spreadsheet (text), which LibreOffice (headless, with a private profile)
turns into the .xls (Excel 97-2003) the report opens. One LibreOffice
version writes the same bytes every time; another may lay the file out
differently, so --check compares what the cells hold (the committed files
read back through LibreOffice as CSV) with the layouts, not the bytes.

Rules the report relies on
--------------------------
* The filled sheet is named KV4 and is the first sheet; two empty sheets
  follow it (Sheet2, Sheet3), as a new workbook has them.
* A placeholder is a text cell whose whole text is the token. Every one
  stands inside rows 1..100 and columns 1..100 (the default rectangle).
* Below every "...Start" cell its column stays free: 31 rows for the
  instrument columns, 200 for the list columns. The write-list and
  read-list columns stand side by side on one start row.
* Captions are Japanese; cells that take values have no format of their own
  (General), so numbers and texts show as they come.
"""
import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "data", "ExcelBase"))
SOFFICE = "/usr/lib/libreoffice/program/soffice"

COMMON_NORMAL = [
    ("接続台数", "%DeviceCount"),
    ("PLCメーカー", "%PLC"),
    ("トリガーレジスタ", "%TriggerReg"),
    ("データレジスタ", "%DataReg"),
    ("占有トリガーアドレス", "%OccuTriggerAddress"),
    ("トリガー先頭アドレス", "%TriggerAddress"),
    ("書込テーブル先頭アドレス", "%WTriggerAddress"),
    ("読出テーブル先頭アドレス", "%RTriggerAddress"),
    ("書込データアドレス", "%WriteDataAddress"),
    ("読出データアドレス", "%ReadDataAddress"),
    ("起動遅延タイマー(秒)", "%MaxTimer"),
    ("PLC通信エラー回数アドレス", "%PLCCommErrorCount"),
    ("PLC通信回数アドレス", "%CommCount"),
    ("ファームウェアバージョンアドレス", "%FirmVersion"),
]
COMMON_SIMPLE = COMMON_NORMAL + [
    ("プロコントリガー設定を使う", "%UseProConSet"),
    ("完了コードを使う", "%UseCompCode"),
    ("完了コードレジスタ", "%CompCode"),
    ("読出トリガーを使う", "%UseReadTrigger"),
    ("読出トリガーレジスタ", "%ReadTrigger"),
]
COMMON_COMPATI = [
    ("接続台数", "%DeviceCount"),
    ("PLCメーカー", "%PLC"),
    ("トリガーレジスタ", "%TriggerReg"),
    ("データレジスタ", "%DataReg"),
    ("占有トリガーアドレス", "%OccuTriggerAddress"),
    ("起動遅延タイマー(秒)", "%MaxTimer"),
    ("PLC通信エラー回数アドレス", "%PLCCommErrorCount"),
    ("PLC通信回数アドレス", "%CommCount"),
    ("ファームウェアバージョンアドレス", "%FirmVersion"),
    ("書込トリガー先頭アドレス", "%WriteTrigAddress"),
    ("書込データ先頭アドレス", "%WriteDataAddress"),
]
INSTRUMENTS = [
    ("No.", "%DeviceNoStart"),
    ("カテゴリー", "%CategoryNameStart"),
    ("機種名", "%DeviceNameStart"),
    ("タイプ", "%TypeNameStart"),
    ("配置アドレス", "%DregAddressStart"),
]
LIST = [
    ("No.", "NoStart"),
    ("機器No.", "DeviceNoStart"),
    ("機種名", "DeviceNameStart"),
    ("パラメータ名", "ParamNameStart"),
    ("リファレンス", "RefNoStart"),
    ("アドレス", "RegAddressStart"),
]

MODES = [
    ("KV4BaseExcelNormal.xls", "通常モード", COMMON_NORMAL, False),
    ("KV4BaseExcelSimple.xls", "簡易R/Wモード", COMMON_SIMPLE, True),
    ("KV4BaseExcelCompati.xls", "互換モード", COMMON_COMPATI, False),
]


def layout(title, common, lists):
    """{(row, col): text}, both from 1."""
    cells = {(1, 1): "KV4D 設定レポート（%s）" % title, (3, 1): "共通設定"}
    row = 4
    for caption, token in common:
        cells[(row, 1)] = caption
        cells[(row, 2)] = token
        row += 1
    row += 1
    cells[(row, 1)] = "機種設定"
    for col, (caption, token) in enumerate(INSTRUMENTS, 1):
        cells[(row + 1, col)] = caption
        cells[(row + 2, col)] = token
    row += 2 + 31 + 1
    if lists:
        for first, title2, prefix in ((1, "簡易書込", "%SimpleWData"), (8, "簡易読出", "%SimpleRData")):
            cells[(row, first)] = title2
            for i, (caption, token) in enumerate(LIST):
                cells[(row + 1, first + i)] = caption
                cells[(row + 2, first + i)] = prefix + token
    assert all(r <= 100 and c <= 100 for (r, c), t in cells.items() if t.startswith("%"))
    return cells


# The sheets that follow KV4, empty.
EMPTY_SHEETS = ["Sheet2", "Sheet3"]


def fods(cells):
    rows = max(r for r, _ in cells)
    cols = max(c for _, c in cells)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
           ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"'
           ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
           ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
           ' xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"'
           ' office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
           '<office:automatic-styles>',
           '<style:style style:name="wide" style:family="table-column">'
           '<style:table-column-properties style:column-width="5.5cm"/></style:style>',
           '<style:style style:name="narrow" style:family="table-column">'
           '<style:table-column-properties style:column-width="3cm"/></style:style>',
           '</office:automatic-styles>',
           '<office:body><office:spreadsheet>',
           '<table:table table:name="KV4">',
           '<table:table-column table:style-name="wide"/>',
           '<table:table-column table:style-name="narrow" table:number-columns-repeated="%d"/>' % (cols - 1)]
    for r in range(1, rows + 1):
        out.append("<table:table-row>")
        for c in range(1, cols + 1):
            t = cells.get((r, c))
            if t is None:
                out.append("<table:table-cell/>")
            else:
                out.append('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                           % escape(t))
        out.append("</table:table-row>")
    out.append("</table:table>")
    for name in EMPTY_SHEETS:
        out += ['<table:table table:name="%s">' % name, "<table:table-column/>",
                "<table:table-row><table:table-cell/></table:table-row>", "</table:table>"]
    out += ["</office:spreadsheet></office:body></office:document>", ""]
    return "\n".join(out).encode("utf-8")


def soffice(args, work):
    profile = os.path.join(work, "profile")
    cmd = [SOFFICE, "--headless", "--norestore", "--nolockcheck",
           "-env:UserInstallation=file://" + profile] + args
    env = dict(os.environ, LC_ALL="C.UTF-8")
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=120)


def convert(sources, fmt, outdir, work):
    os.makedirs(outdir, exist_ok=True)
    soffice(["--convert-to", fmt, "--outdir", outdir] + sources, work)


def as_cells(csv_bytes):
    """{(row, col): text} of a CSV conversion (UTF-8)."""
    cells = {}
    for r, line in enumerate(csv.reader(io.StringIO(csv_bytes.decode("utf-8"))), 1):
        for c, v in enumerate(line, 1):
            if v:
                cells[(r, c)] = v
    return cells


def sheets_of(fods_bytes):
    """[(name, has any text)] of the sheets of a flat OpenDocument file."""
    import xml.etree.ElementTree as ET
    ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
    root = ET.fromstring(fods_bytes)
    out = []
    for t in root.iter("{%s}table" % ns["table"]):
        name = t.get("{%s}name" % ns["table"])
        texty = any((p.text or "").strip() or len(p) for p in t.iter("{%s}p" % ns["text"]))
        out.append((name, texty))
    return out


CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)
    if not os.access(SOFFICE, os.X_OK):
        print("make-excel-templates: LibreOffice is not installed (%s)" % SOFFICE, file=sys.stderr)
        return 77 if args.check else 1
    work = tempfile.mkdtemp(prefix="tarnix-templates-")
    try:
        sources = []
        for name, title, common, lists in MODES:
            src = os.path.join(work, "src", name[:-4] + ".fods")
            os.makedirs(os.path.dirname(src), exist_ok=True)
            with open(src, "wb") as f:
                f.write(fods(layout(title, common, lists)))
            sources.append(src)
        if not args.check:
            convert(sources, "xls:MS Excel 97", os.path.join(work, "xls"), work)
            os.makedirs(OUT, exist_ok=True)
            for name, *_ in MODES:
                made = os.path.join(work, "xls", name)
                if not os.path.isfile(made) or os.path.getsize(made) == 0:
                    print("make-excel-templates: LibreOffice did not write %s" % name, file=sys.stderr)
                    return 1
                shutil.copyfile(made, os.path.join(OUT, name))
            print("wrote %d templates under %s" % (len(MODES), OUT))
            return 0
        committed = [os.path.join(OUT, name) for name, *_ in MODES]
        missing = [p for p in committed if not os.path.isfile(p)]
        if missing:
            print("missing: %s (run the script)" % ", ".join(missing), file=sys.stderr)
            return 1
        convert(committed, CSV_FILTER, os.path.join(work, "csv"), work)
        bad = 0
        for name, title, common, lists in MODES:
            got_file = os.path.join(work, "csv", name[:-4] + ".csv")
            with open(got_file, "rb") as f:
                got = as_cells(f.read())
            want = layout(title, common, lists)
            if got != want:
                print("%s: its cells differ from the layout (run the script)" % name, file=sys.stderr)
                bad += 1
        convert(committed, "fods", os.path.join(work, "fods"), work)
        want_sheets = [("KV4", True)] + [(n, False) for n in EMPTY_SHEETS]
        for name, *_ in MODES:
            with open(os.path.join(work, "fods", name[:-4] + ".fods"), "rb") as f:
                got_sheets = sheets_of(f.read())
            if got_sheets != want_sheets:
                print("%s: its sheets are %s, not %s (run the script)" % (name, got_sheets, want_sheets),
                      file=sys.stderr)
                bad += 1
        extra = sorted(set(os.listdir(OUT)) - {name for name, *_ in MODES})
        if extra:
            print("not made by this script: %s" % ", ".join(extra), file=sys.stderr)
            bad += 1
        if bad:
            return 1
        print("templates check passed")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
