#!/usr/bin/env python3
"""The check of the shipped language files against the given texts, on
copies of the shipped files with one fault planted each: every planted
fault must be reported, and the shipped files themselves pass."""
import importlib.util
import pathlib
import sys

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "make-lang-files.py"
script_module = importlib.util.spec_from_file_location("make_lang_files", SCRIPT)
mlf = importlib.util.module_from_spec(script_module)
script_module.loader.exec_module(mlf)

LANG = SCRIPT.parents[1] / "data" / "Lang"
JA = (LANG / "JP.TXT").read_bytes()
EN = (LANG / "en.txt").read_bytes()


def swap(data, section, key, value):
    """data with the value of [section] key replaced (the key removed when
    value is None)."""
    out, current = [], None
    for line in data.decode("cp932").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
        elif current == section and line.startswith(key + "="):
            if value is None:
                continue
            line = key + "=" + value
        out.append(line)
    return "\r\n".join(out).encode("cp932")


CASES = [
    # (what, file, section, key, planted value)
    ("a text of our own in place of the given one", "ja", "Language", "KeyCaution", "注意"),
    ("the version placeholder filled in", "ja", "Language", "KeyCaution",
     mlf.GIVEN_LANGUAGE["Caution"].replace("{Version}", "2.00")),
    ("a typo of the given text corrected", "ja", "Language", "KeyNotFileSelect", "ファイルが選択されていません。"),
    ("a full-width character made half-width", "ja", "Language", "KeyWriteTriggerList8", "最大32"),
    ("the line break of a caption dropped", "ja", "Language", "KeyRefTriggerTableDetailCaption", "F2 トリガテーブル詳細"),
    ("a given key missing", "ja", "Language", "KeyReturnPageInfoMessage", None),
    ("a given caption changed", "ja", "Caption", "uscStep1-0-optMenu-2", "本体から読み出す"),
    ("the English without the line break", "en", "Language", "KeyF2SimpleConfRead", "F2 Read trigger details"),
    ("the English without the version", "en", "Language", "KeyCaution", "The version is too old."),
    ("the English missing a given key", "en", "Language", "KeyAddressCheck", None),
]


def main():
    failures = []
    if mlf.given_problems(JA, EN):
        failures.append("the shipped files: %s" % mlf.given_problems(JA, EN)[:3])
    for what, lang, section, key, value in CASES:
        ja = swap(JA, section, key, value) if lang == "ja" else JA
        en = swap(EN, section, key, value) if lang == "en" else EN
        assert (ja, en) != (JA, EN), "the case changed nothing: " + what
        if not any(key in p for p in mlf.given_problems(ja, en)):
            failures.append("not reported: " + what)
    for f in failures:
        print(f, file=sys.stderr)
    print("%d passed, %d failed" % (len(CASES) + 1 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
