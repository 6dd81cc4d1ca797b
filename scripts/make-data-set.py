#!/usr/bin/env python3
"""Writes the instrument data set that Data installs into the per-user data
folder, or checks it.

    scripts/make-data-set.py            write data/Data, data/Data_c, data/Data_ref
    scripts/make-data-set.py --check    read every file back as Tarnix reads it
                                        and fail on any inconsistency

The range is that of a fictional maker, Orvane Keiki (オルヴェイン計器): seven
categories of instruments for Normal and Simple R/W mode, three for
Compatible mode, and the parameter dictionary of every Normal model. All of
it is written from the tables below; the files are never edited by hand.
Running the script again reproduces the committed bytes exactly; --check
fails when they differ.

Format choices
--------------
* Every file is cp932 with CR LF after every line, the last one included.
  Only ASCII and JIS X 0208 characters are used (no NEC/IBM extensions, no
  half-width kana, no backslash or tilde), so every cp932 decoder agrees on
  them.
* Folder and file names are ASCII: "NN_Name" for categories, "NN_MODEL.csv"
  for models. The two-digit prefix fixes the listing order whatever the
  sort, and ASCII names survive the archive whatever code page it is read
  with. Japanese names are shown from inside the files (DeviceType,
  TypeName, screen labels, dictionary).
* Order is identity: a category's, model's and type's position is stored in
  setting files and sent to the device. New entries go at the end only.
* Definition rows, in this order: the first row
  "KV4D Device Information File Version,1", DeviceType, DeviceName, TypeMax,
  then per type: TypeNo., TypeName, R/W(1/0) (1 when the type holds
  writable references), R/W(0/1) (always 0), the four timers,
  ReferenceMax, exactly six Reference rows (the instrument command carries
  six groups; unused ones are "Reference,-,0" at the end), ScreenInfoMax and
  the ScreenInfo rows. A ",,," row stands before every type. Rows carry no
  trailing empty fields; ScreenInfo rows have exactly four fields.
* Reference numbers: 1..9999 coils and 10001..19999 discrete inputs (bits,
  packed eight to a register, each group starting a new register),
  30001..39999 input and 40001..49999 holding registers (one word each).
  Counts 1..99, start delay <= 99 s, the other timers <= 999 ms.
* Screen rows, Normal library: row 0 is the communication-error row with
  the full-width dash "－" as reference (the instrument's status register,
  at the placement address itself), then one row per word and one per bit,
  group by group. Types with bit groups therefore have more rows than
  registers + 1; the definition check logs those types, as expected.
  Compatible library: word groups only, one row per register, then a spare
  row and the communication-error row, both with "-".
* Bit groups that follow each other in a type never continue each other's
  numbering unless the first ends on a full register, so the report's
  packing of consecutive bits lands on the registers the device uses.
* Every category folder of Data ends with 99_USER.csv, a minimal valid
  definition meant to be edited; 99_Other holds four sample definitions.
  Data_c has no user files. Its recorder folder names files by channel
  count ("06CH.csv") and the communication-input series with the prefix
  word COM ("COM06CH.csv").
* Model file titles are unique across Data (99_USER apart): the dictionary
  and the Simple R/W read-back key on them. Data_ref mirrors Data without
  99_Other and without the user files: one file per model, same relative
  path, lines "category,parameter,reference", no header, reference numbers
  in plain decimal, parameter names unique per instrument. Every screen
  label equals the dictionary name of its reference.
* Version.txt: the version line first. Data and Data_c add a note line;
  Data_ref's holds the version line only, because every line of every file
  there is read as dictionary data.
* Folder 1, model 2 of both libraries have at least three types, and that
  Data model's dictionary holds 40625: the simulated device answers a
  read-back with those choices.
"""
import argparse
import os
import re
import sys
from dataclasses import dataclass, field

FIRST_ROW = "KV4D Device Information File Version,1"
VERSION = "V1.00"
COMM_ERROR = "通信エラー"
SPARE = "予備"
FULL_DASH = "\uff0d"  # "－", cp932 0x817C
NORMAL_START, COMPAT_START = 600, 500   # default placement per library
SIMPLE_LISTS = 400                      # write and read areas after the last block
REGISTER_TOP = 32000


# ---------------------------------------------------------------------------
# Building blocks


def is_bit(ref):
    return 1 <= ref < 20000


def is_writable(ref):
    return 1 <= ref <= 9999 or 40001 <= ref <= 49999


class Params:
    """The parameters of one instrument, in dictionary order."""

    def __init__(self):
        self.rows = []          # (category, name, reference)
        self._by_ref = {}

    def add(self, category, first_ref, names):
        for i, name in enumerate(names):
            ref = first_ref + i
            assert ref not in self._by_ref, (category, name, ref)
            self._by_ref[ref] = name
            self.rows.append((category, name, ref))
        return self

    def name(self, ref):
        return self._by_ref.get(ref)


@dataclass
class Timers:
    start_delay: int   # s
    change: int        # ms between two instruments
    timing: int        # ms before sending
    no_response: int   # ms


@dataclass
class Type:
    name: str
    groups: list       # [(first reference, count)], at most six


@dataclass
class Model:
    title: str         # file title, order prefix included
    name: str          # DeviceName row
    timers: Timers
    params: Params
    types: list
    dictionary: bool = True


@dataclass
class Category:
    folder: str
    words: str         # DeviceType row
    models: list = field(default_factory=list)


def T(name, *groups):
    return Type(name, list(groups))


def words(first, n, limit=99):
    """A word run of n registers, cut into groups of at most `limit`."""
    parts = -(-n // limit)
    size = -(-n // parts)
    return [(first + k, min(size, n - k)) for k in range(0, n, size)]


def bits(first, n):
    """A bit run of n bits; groups end on full registers but the last."""
    return [(first + k, min(96, n - k)) for k in range(0, n, 96)]


def ch(n):
    return "CH%02d" % n


# ---------------------------------------------------------------------------
# Parameter maps of the instrument families


def controller_params(loops=1, alarms=3, heat_cool=False):
    p = Params()
    for loop in range(1, loops + 1):
        pre = "ループ%d " % loop if loops > 1 else ""
        ir, hr = 30101 + (loop - 1) * 100, 40101 + (loop - 1) * 1000
        coil, di = 1 + (loop - 1) * 10, 10001 + (loop - 1) * 10
        mv = ["加熱側操作量", "冷却側操作量"] if heat_cool else ["操作量(MV)"]
        p.add("モニタ", ir, [pre + n for n in
              ["測定値(PV)", "目標値モニタ(SV)"] + mv +
              ["ヒータ電流値(CT)", "状態フラグ", "エラーコード"]])
        p.add("運転指令", coil, [pre + n for n in
              ["運転/停止(RUN/STOP)", "自動/手動(AUTO/MAN)",
               "オートチューニング(AT)", "警報ラッチ解除"]])
        p.add("警報状態", di, [pre + n for n in
              ["警報%d" % a for a in range(1, alarms + 1)] +
              ["ループ断線警報(LBA)", "ヒータ断線警報(HBA)", "入力異常",
               "AT実行中", "運転中"]])
        p.add("基本設定", hr, [pre + n for n in
              ["目標値(SV)"] + ["警報%d設定値" % a for a in range(1, alarms + 1)] +
              ["手動操作量"]])
        pid = ["比例帯(P)", "積分時間(I)", "微分時間(D)",
               "アンチリセットワインドアップ", "比例周期", "手動リセット"]
        if heat_cool:
            pid += ["冷却側比例帯", "冷却側比例周期", "デッドバンド"]
        p.add("PID", hr + 100, [pre + n for n in pid])
        p.add("制限設定", hr + 200, [pre + n for n in
              ["目標値上限", "目標値下限", "出力上限", "出力下限", "目標値変化率"]])
        p.add("入力設定", hr + 300, [pre + n for n in
              ["入力種類", "小数点位置", "スケール上限", "スケール下限",
               "PVバイアス", "PVフィルタ時定数"]])
        p.add("警報動作", hr + 400, [pre + n for n in
              ["警報%d種類" % a for a in range(1, alarms + 1)] +
              ["警報%dヒステリシス" % a for a in range(1, alarms + 1)] +
              ["ヒータ断線警報設定値", "ループ断線警報時間"]])
    p.add("その他", 40621, ["キーロック", "表示輝度", "自動消灯時間", "PV表示色",
                          "EEPROM書込モード", "通信書込許可"])
    return p


def program_params(patterns, steps, alarms, signals):
    p = Params()
    p.add("モニタ", 30101, ["測定値(PV)", "目標値モニタ(SV)", "操作量(MV)",
                          "実行パターンNo.", "実行ステップNo.", "ステップ残り時間",
                          "繰返し残り回数", "状態フラグ"])
    p.add("運転指令", 1, ["運転(RUN)", "ホールド(HOLD)", "リセット(RESET)",
                        "ステップ送り(ADVANCE)", "自動/手動(AUTO/MAN)",
                        "オートチューニング(AT)"])
    p.add("運転状態", 10001, ["警報%d" % a for a in range(1, alarms + 1)] +
          ["タイムシグナル%d" % s for s in range(1, signals + 1)] +
          ["パターンエンド", "運転中", "ホールド中"])
    p.add("基本設定", 40101, ["実行パターンNo.選択"] +
          ["警報%d設定値" % a for a in range(1, alarms + 1)] + ["手動操作量"])
    p.add("PID", 40201, ["比例帯(P)", "積分時間(I)", "微分時間(D)",
                       "アンチリセットワインドアップ", "比例周期"])
    for pat in range(1, patterns + 1):
        base, pre = 41001 + (pat - 1) * 100, "P%02d " % pat
        rows = []
        for s in range(1, steps + 1):
            rows += [pre + "S%02d 目標値" % s, pre + "S%02d 時間" % s]
        p.add("パターン%02d" % pat, base, rows)
        p.add("パターン%02d" % pat, base + 50,
              [pre + "開始目標値", pre + "繰返し回数", pre + "使用ステップ数"])
    return p


def pattern(n):
    """The groups of pattern n's table: every step, then its three settings."""
    base = 41001 + (n - 1) * 100
    return [(base, 32), (base + 50, 3)]


def thyristor_params(three_phase):
    p = Params()
    if three_phase:
        p.add("モニタ", 30101, ["出力値", "R相電流", "S相電流", "T相電流",
                              "R-S間電圧", "S-T間電圧", "T-R間電圧", "負荷電力",
                              "設定入力値", "状態フラグ"])
    else:
        p.add("モニタ", 30101, ["出力値", "負荷電流", "負荷電圧", "負荷電力",
                              "設定入力値", "状態フラグ", "ヒータ抵抗変化率"])
    p.add("運転指令", 1, ["運転/停止", "通信出力設定有効", "警報リセット"])
    p.add("警報状態", 10001, ["ヒータ断線警報", "過電流警報", "サイリスタ短絡警報",
                            "ヒューズ断"] + (["欠相"] if three_phase else []) +
          ["電源周波数異常", "冷却フィン過熱", "運転中"])
    p.add("制御設定", 40101, ["通信出力設定値", "出力上限", "出力下限",
                            "ソフトスタート時間", "ソフトダウン時間", "電流制限値",
                            "ヒータ断線警報設定値", "制御方式", "入力信号種類",
                            "ベースアップ値"] + (["欠相検出レベル"] if three_phase else []))
    return p


def recorder_params(channels, math=0, levels=4, comm_inputs=0, kind="graphic",
                    status_words=False):
    """Recorders, scanners and loggers share one map; `kind` picks the
    operation and status names."""
    p = Params()
    ops = {
        "graphic": ["記録開始/停止", "演算開始/停止", "警報確認(ACK)",
                    "メッセージ1書込", "メッセージ2書込"],
        "hybrid": ["記録開始/停止", "演算開始/停止", "警報確認(ACK)",
                   "メッセージ1印字", "メッセージ2印字", "手動印字"],
        "logger": ["収集開始/停止", "演算開始/停止", "警報確認(ACK)", "データ保存"],
    }[kind]
    state = {
        "graphic": ["記録中", "演算中", "内部メモリ残少", "外部メディア異常", "バッテリ低下"],
        "hybrid": ["記録中", "演算中", "チャート紙切れ", "ペン・リボン交換時期", "バッテリ低下"],
        "logger": ["収集中", "演算中", "内部メモリ残少", "外部メディア異常", "バッテリ低下"],
    }[kind]
    if not math:
        ops = [o for o in ops if not o.startswith("演算")]
        state = [s for s in state if not s.startswith("演算")]
    p.add("記録操作" if kind != "logger" else "収集操作", 1, ops)
    p.add("本体状態", 10001, state)
    p.add("警報状態", 10101, [ch(c) + " 警報" for c in range(1, channels + 1)])
    if math:
        p.add("演算警報状態", 10301, ["演算%02d 警報" % m for m in range(1, math + 1)])
    p.add("測定値", 30101, [ch(c) + " 測定値" for c in range(1, channels + 1)])
    if math:
        p.add("演算値", 30301, ["演算%02d 演算値" % m for m in range(1, math + 1)])
    if status_words:
        p.add("警報状態ワード", 30401,
              ["警報状態 %s-%s" % (ch(c), ch(min(c + 15, channels)))
               for c in range(1, channels + 1, 16)])
    p.add("記録設定" if kind != "logger" else "収集設定", 40101,
          {"graphic": ["記録周期", "トレンド表示速度", "画面自動切替時間"],
           "hybrid": ["チャート速度1", "チャート速度2", "記録周期"],
           "logger": ["収集周期", "保存周期", "画面自動切替時間"]}[kind])
    rows = []
    for c in range(1, channels + 1):
        rows += [ch(c) + " 警報%d設定値" % lv for lv in range(1, levels + 1)]
    p.add("警報設定", 41001, rows)
    rows = []
    for c in range(1, channels + 1):
        rows += [ch(c) + " スパン下限", ch(c) + " スパン上限"]
    p.add("レンジ設定", 42001, rows)
    if comm_inputs:
        p.add("通信入力", 43001, ["通信入力%02d" % k for k in range(1, comm_inputs + 1)])
    return p


def channel_type(name, n, *extra):
    """Measured values of CH01..n and their alarm bits."""
    return Type(name, words(30101, n) + list(extra) + bits(10101, n))


def thermometer_params(two_colour):
    p = Params()
    if two_colour:
        p.add("モニタ", 30101, ["測定温度", "単色温度1", "単色温度2", "ピークホールド値",
                              "信号強度", "本体内部温度", "状態フラグ"])
        p.add("運転指令", 1, ["ホールドリセット", "照準光点灯"])
        p.add("警報状態", 10001, ["上限警報", "下限警報", "測定範囲外", "信号強度不足",
                                "本体内部温度異常", "センサ異常"])
        p.add("測定設定", 40101, ["放射率比補正係数", "放射率(単色)", "応答時間",
                                "ホールド種類", "ホールド時間", "上限警報設定値",
                                "下限警報設定値", "信号強度警報レベル",
                                "アナログ出力上限", "アナログ出力下限"])
    else:
        p.add("モニタ", 30101, ["測定温度", "ピークホールド値", "ボトムホールド値",
                              "平均値", "本体内部温度", "状態フラグ"])
        p.add("運転指令", 1, ["ホールドリセット"])
        p.add("警報状態", 10001, ["上限警報", "下限警報", "測定範囲外",
                                "本体内部温度異常", "センサ異常"])
        p.add("測定設定", 40101, ["放射率", "透過率", "応答時間", "ホールド種類",
                                "ホールド時間", "上限警報設定値", "下限警報設定値",
                                "アナログ出力上限", "アナログ出力下限"])
    return p


def sample_params():
    p = Params()
    p.add("入力レジスタ", 30001, ["入力データ%02d" % k for k in range(1, 9)])
    p.add("入力レジスタ", 30101, ["入力データ%03d" % k for k in range(101, 109)])
    p.add("保持レジスタ", 40001, ["保持データ%02d" % k for k in range(1, 9)])
    p.add("保持レジスタ", 40101, ["保持データ%03d" % k for k in range(101, 109)])
    p.add("コイル", 1, ["コイル%02d" % k for k in range(1, 9)])
    p.add("入力リレー", 10001, ["入力リレー%02d" % k for k in range(1, 17)])
    return p


def user_model():
    p = Params().add("ユーザー定義", 30001, ["データ01"])
    return Model("99_USER", "USER", Timers(5, 50, 20, 500), p,
                 [T("ユーザー定義", (30001, 1))], dictionary=False)


# ---------------------------------------------------------------------------
# The range: Normal and Simple R/W library (Data)

CONTROLLER = Timers(5, 30, 10, 300)
PROGRAM = Timers(5, 30, 10, 300)
THYRISTOR = Timers(3, 20, 10, 200)
GRAPHIC = Timers(30, 50, 20, 800)
HYBRID = Timers(20, 50, 20, 600)
LOGGER = Timers(15, 50, 20, 500)
THERMOMETER = Timers(10, 30, 10, 300)
SAMPLE = Timers(5, 50, 20, 500)

DATA = [
    Category("01_DigitalController", "ディジタル指示調節計", [
        Model("01_VC31", "VC31", CONTROLLER, controller_params(alarms=3), [
            T("PV/SV/MV監視", (30101, 3), (10001, 3)),
            T("PV/SV/MV/CT監視+警報", (30101, 4), (10001, 8)),
            T("監視+目標値・警報設定", (30101, 3), (40101, 4), (10001, 8)),
            T("PID調整", (30101, 3), (40101, 1), (40201, 6), (1, 3), (10001, 8)),
            T("全項目", (30101, 6), (40101, 5), (40201, 6), (40301, 5), (1, 4), (10001, 8)),
        ]),
        Model("02_VC33", "VC33", CONTROLLER, controller_params(alarms=4), [
            T("PV/SV/MV監視", (30101, 3), (10001, 4)),
            T("監視+警報", (30101, 6), (10001, 9)),
            T("監視+目標値・警報設定", (30101, 3), (40101, 5), (10001, 9)),
            T("PID調整", (30101, 3), (40101, 1), (40201, 6), (1, 4), (10001, 9)),
            T("全項目", (30101, 6), (40101, 6), (40201, 6), (40301, 5), (40401, 6), (10001, 9)),
        ]),
        Model("03_VC33-HC", "VC33-HC", CONTROLLER, controller_params(alarms=4, heat_cool=True), [
            T("PV/SV/加熱冷却MV監視", (30101, 4), (10001, 4)),
            T("監視+警報", (30101, 7), (10001, 9)),
            T("加熱冷却PID調整", (30101, 4), (40101, 1), (40201, 9), (1, 4), (10001, 9)),
            T("全項目", (30101, 7), (40101, 6), (40201, 9), (40301, 5), (40401, 6), (10001, 9)),
        ]),
        Model("04_VC72", "VC72", CONTROLLER, controller_params(loops=2, alarms=2), [
            T("2ループPV/SV/MV監視", (30101, 3), (30201, 3), (10001, 7), (10011, 7)),
            T("2ループ監視+設定", (30101, 3), (30201, 3), (40101, 3), (41101, 3),
              (10001, 7), (10011, 7)),
            T("2ループ全項目", (30101, 6), (30201, 6), (40101, 4), (41101, 4),
              (40201, 6), (41201, 6)),
        ]),
    ]),
    Category("02_ProgramController", "プログラム調節計", [
        Model("01_VP41", "VP41", PROGRAM, program_params(8, 16, alarms=3, signals=4), [
            T("プログラム運転監視", (30101, 8), (10001, 10)),
            T("運転監視+運転操作", (30101, 8), (40101, 1), (1, 4), (10001, 10)),
            T("パターン1設定", (30101, 5), *pattern(1), (1, 4), (10001, 10)),
            T("パターン1-2設定", (30101, 5), *pattern(1), *pattern(2), (10001, 10)),
        ]),
        Model("02_VP45", "VP45", PROGRAM, program_params(16, 16, alarms=4, signals=8), [
            T("プログラム運転監視", (30101, 8), (10001, 15)),
            T("運転監視+運転操作", (30101, 8), (40101, 1), (1, 6), (10001, 15)),
            T("運転監視+警報設定", (30101, 8), (40101, 5), (1, 6), (10001, 15)),
            T("パターン1設定", (30101, 5), *pattern(1), (1, 4), (10001, 15)),
        ]),
    ]),
    Category("03_ThyristorRegulator", "サイリスタレギュレータ", [
        Model("01_VT10", "VT10", THYRISTOR, thyristor_params(False), [
            T("出力監視", (30101, 2), (10001, 7)),
            T("電流・電圧・電力監視", (30101, 5), (10001, 7)),
            T("通信出力制御", (30101, 3), (40101, 1), (1, 3), (10001, 7)),
            T("全項目", (30101, 7), (40101, 10), (1, 3), (10001, 7)),
        ]),
        Model("02_VT30", "VT30", THYRISTOR, thyristor_params(True), [
            T("出力監視", (30101, 1), (10001, 8)),
            T("3相電流監視", (30101, 4), (10001, 8)),
            T("電流・電圧・電力監視", (30101, 10), (10001, 8)),
            T("通信出力制御", (30101, 4), (40101, 1), (1, 3), (10001, 8)),
            T("全項目", (30101, 10), (40101, 11), (1, 3), (10001, 8)),
        ]),
    ]),
    Category("04_GraphicRecorder", "グラフィックレコーダ", [
        Model("01_VG300", "VG300", GRAPHIC, recorder_params(12, math=8), [
            channel_type("6CH 測定値", 6),
            channel_type("12CH 測定値", 12),
            channel_type("12CH 測定値+記録操作", 12, (1, 3), (10001, 5)),
            Type("12CH 測定値+演算8CH", [(30101, 12), (30301, 8), (10101, 12), (10301, 8)]),
            channel_type("12CH 測定値+警報設定値", 12, (41001, 48)),
        ]),
        Model("02_VG500", "VG500", GRAPHIC, recorder_params(48, math=24), [
            channel_type("12CH 測定値", 12),
            channel_type("24CH 測定値", 24),
            channel_type("48CH 測定値", 48),
            channel_type("48CH 測定値+記録操作", 48, (1, 3), (10001, 5)),
            Type("48CH 測定値+演算24CH", [(30101, 48), (30301, 24), (10101, 48), (10301, 24)]),
        ]),
    ]),
    Category("05_HybridRecorder", "ハイブリッドレコーダ", [
        Model("01_VH100", "VH100", HYBRID, recorder_params(4, kind="hybrid"), [
            channel_type("1ペン", 1),
            channel_type("2ペン", 2),
            channel_type("3ペン", 3),
            channel_type("4ペン", 4),
            channel_type("4ペン+警報設定値", 4, (41001, 16)),
        ]),
        Model("02_VH200", "VH200", HYBRID, recorder_params(24, math=4, kind="hybrid"), [
            channel_type("6打点", 6),
            channel_type("12打点", 12),
            channel_type("18打点", 18),
            channel_type("24打点", 24),
            Type("24打点+演算4CH", [(30101, 24), (30301, 4), (10101, 24), (10301, 4)]),
        ]),
    ]),
    Category("06_ScannerLogger", "スキャナ・データロガー", [
        Model("01_VS20", "VS20", LOGGER, recorder_params(20, levels=2, kind="logger"), [
            channel_type("10CH 測定値", 10),
            channel_type("20CH 測定値", 20),
            channel_type("20CH 測定値+警報設定値", 20, (41001, 40)),
        ]),
        Model("02_VL100", "VL100", Timers(40, 50, 20, 900),
              recorder_params(100, math=12, kind="logger"), [
            channel_type("20CH 測定値", 20),
            channel_type("50CH 測定値", 50),
            Type("100CH 測定値のみ", words(30101, 100)),
            channel_type("100CH 測定値+警報", 100),
        ]),
    ]),
    Category("07_RadiationThermometer", "放射温度計", [
        Model("01_VR10", "VR10", THERMOMETER, thermometer_params(False), [
            T("測定温度", (30101, 1), (10001, 5)),
            T("測定温度+ホールド値", (30101, 3), (1, 1), (10001, 5)),
            T("測定温度+放射率設定", (30101, 1), (40101, 2), (10001, 5)),
            T("全項目", (30101, 6), (40101, 9), (1, 1), (10001, 5)),
        ]),
        Model("02_VR60", "VR60", THERMOMETER, thermometer_params(True), [
            T("測定温度", (30101, 1), (10001, 6)),
            T("測定温度+信号強度", (30101, 1), (30105, 1), (10001, 6)),
            T("測定温度+単色温度+ホールド", (30101, 4), (1, 2), (10001, 6)),
            T("全項目", (30101, 7), (40101, 10), (1, 2), (10001, 6)),
        ]),
    ]),
    Category("99_Other", "その他機器", [
        Model("01_SAMPLE-WORD", "SAMPLE-WORD", SAMPLE, sample_params(), [
            T("ワード読出4点", (30001, 4)),
            T("ワード読出4点+書込4点", (30001, 4), (40001, 4)),
        ], dictionary=False),
        Model("02_SAMPLE-BIT", "SAMPLE-BIT", SAMPLE, sample_params(), [
            T("入力リレー8点", (10001, 8)),
            T("入力リレー16点+コイル8点", (10001, 16), (1, 8)),
        ], dictionary=False),
        Model("03_SAMPLE-MIX", "SAMPLE-MIX", SAMPLE, sample_params(), [
            T("ワード+ビット", (30001, 4), (40001, 2), (1, 4), (10001, 8)),
        ], dictionary=False),
        Model("04_SAMPLE-6GROUP", "SAMPLE-6GROUP", SAMPLE, sample_params(), [
            T("6グループ", (30001, 8), (30101, 8), (40001, 8), (40101, 8), (1, 8), (10001, 16)),
            T("ワード6グループ", (30001, 4), (30101, 4), (40001, 4), (40101, 4),
              (30005, 4), (40005, 4)),
        ], dictionary=False),
    ]),
]
for _cat in DATA:
    _cat.models.append(user_model())


# ---------------------------------------------------------------------------
# Compatible library (Data_c): the register layouts of the earlier
# controller model, word data only.

def generic_recorder(title, n, math):
    p = recorder_params(n, math=math, status_words=True)
    alarm_words = -(-n // 16)
    return Model(title, title, GRAPHIC, p, [
        T("測定値(%dワード)" % n, (30101, n)),
        T("測定値+警報状態(%dワード)" % (n + alarm_words), (30101, n), (30401, alarm_words)),
        T("測定値+演算値+警報状態(%dワード)" % (n + math + alarm_words),
          (30101, n), (30301, math), (30401, alarm_words)),
    ], dictionary=False)


def comm_input_recorder(title, n):
    p = recorder_params(n, comm_inputs=n, status_words=True)
    alarm_words = -(-n // 16)
    return Model(title, title, GRAPHIC, p, [
        T("通信入力書込(%dワード)" % n, (43001, n)),
        T("通信入力書込+測定値読出(%dワード)" % (2 * n), (43001, n), (30101, n)),
        T("通信入力書込+測定値+警報状態(%dワード)" % (2 * n + alarm_words),
          (43001, n), (30101, n), (30401, alarm_words)),
    ], dictionary=False)


DATA_C = [
    Category("01_Controller", "調節計", [
        Model("01_VC31", "VC31", CONTROLLER, controller_params(alarms=3), [
            T("モニタ(4ワード)", (30101, 3), (30105, 1)),
            T("標準(18ワード)", (30101, 6), (40101, 4), (40201, 6), (40301, 2)),
        ], dictionary=False),
        Model("02_VC33", "VC33", CONTROLLER, controller_params(alarms=4), [
            T("モニタ(4ワード)", (30101, 3), (30105, 1)),
            T("標準(18ワード)", (30101, 6), (40101, 4), (40201, 6), (40301, 2)),
            T("拡張(32ワード)", (30101, 6), (40101, 6), (40201, 6), (40301, 5),
              (40401, 6), (40501, 3)),
        ], dictionary=False),
        Model("03_VC72", "VC72", CONTROLLER, controller_params(loops=2, alarms=2), [
            T("2ループモニタ(8ワード)", (30101, 4), (30201, 4)),
            T("2ループ標準(32ワード)", (30101, 6), (40101, 4), (40201, 6),
              (30201, 6), (41101, 4), (41201, 6)),
        ], dictionary=False),
        Model("04_VP41", "VP41", PROGRAM, program_params(8, 16, alarms=3, signals=4), [
            T("プログラム運転モニタ(8ワード)", (30101, 8)),
            T("標準(18ワード)", (30101, 8), (40101, 5), (40201, 5)),
        ], dictionary=False),
    ]),
    Category("02_RecorderScannerLogger", "記録計・スキャナ・データロガー", [
        generic_recorder("06CH", 6, 4),
        generic_recorder("12CH", 12, 8),
        generic_recorder("24CH", 24, 12),
        generic_recorder("30CH", 30, 12),
        comm_input_recorder("COM06CH", 6),
        comm_input_recorder("COM12CH", 12),
        comm_input_recorder("COM24CH", 24),
    ]),
    Category("03_ThyristorRegulator", "サイリスタレギュレータ", [
        Model("01_VT10", "VT10", THYRISTOR, thyristor_params(False), [
            T("出力監視(2ワード)", (30101, 2)),
            T("監視(7ワード)", (30101, 7)),
            T("監視+制御設定(17ワード)", (30101, 7), (40101, 10)),
        ], dictionary=False),
        Model("02_VT30", "VT30", THYRISTOR, thyristor_params(True), [
            T("出力監視(1ワード)", (30101, 1)),
            T("監視(10ワード)", (30101, 10)),
            T("監視+制御設定(21ワード)", (30101, 10), (40101, 11)),
        ], dictionary=False),
    ]),
]

LIBRARIES = [("Data", DATA, False), ("Data_c", DATA_C, True)]
VERSION_NOTES = {
    "Data": ["機器定義データ(通常モード・シンプルR/Wモード用)"],
    "Data_c": ["機器定義データ(互換モード用)"],
    "Data_ref": [],
}


# ---------------------------------------------------------------------------
# Writers


def register_count(groups):
    return sum((n + 7) // 8 if is_bit(r) else n for r, n in groups)


def screen_rows(model, typ, compat):
    rows = []
    for first, n in typ.groups:
        for ref in range(first, first + n):
            label = model.params.name(ref)
            assert label, (model.title, typ.name, ref)
            rows.append((label, str(ref)))
    if compat:
        return rows + [(SPARE, "-"), (COMM_ERROR, "-")]
    return [(COMM_ERROR, FULL_DASH)] + rows


def definition_lines(cat, model, compat):
    out = [FIRST_ROW, "DeviceType," + cat.words, "DeviceName," + model.name,
           "TypeMax,%d" % len(model.types)]
    for no, typ in enumerate(model.types, 1):
        assert 1 <= len(typ.groups) <= 6, (model.title, typ.name)
        writable = any(is_writable(first) for first, n in typ.groups)
        t = model.timers
        out += [",,,", "TypeNo.,%d" % no, "TypeName," + typ.name,
                "R/W(1/0),%d" % writable, "R/W(0/1),0",
                "StartDelayTimer(Sec),%d" % t.start_delay,
                "CommDeviceChangeTimer(mSec),%d" % t.change,
                "TransTimingTimer(mSec),%d" % t.timing,
                "NoResponseJudgmentTimer(mSec),%d" % t.no_response,
                "ReferenceMax,6"]
        out += ["Reference,%d,%d" % g for g in typ.groups]
        out += ["Reference,-,0"] * (6 - len(typ.groups))
        rows = screen_rows(model, typ, compat)
        out.append("ScreenInfoMax,%d" % len(rows))
        out += ["ScreenInfo,%d,%s,%s" % (i, label, ref) for i, (label, ref) in enumerate(rows)]
    return out


def dictionary_lines(model):
    return ["%s,%s,%d" % row for row in model.params.rows]


def encode(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def generate():
    """Every file of the set: relative path -> bytes."""
    files = {}
    for root, cats, compat in LIBRARIES:
        files[root + "/Version.txt"] = encode([VERSION] + VERSION_NOTES[root])
        for cat in cats:
            for model in cat.models:
                path = "%s/%s/%s.csv" % (root, cat.folder, model.title)
                files[path] = encode(definition_lines(cat, model, compat))
                if model.dictionary:
                    ref_path = "Data_ref/%s/%s.csv" % (cat.folder, model.title)
                    files[ref_path] = encode(dictionary_lines(model))
    files["Data_ref/Version.txt"] = encode([VERSION] + VERSION_NOTES["Data_ref"])
    return files


ROOTS = ("Data", "Data_c", "Data_ref")


def files_on_disk(data_dir):
    found = {}
    for root in ROOTS:
        top = os.path.join(data_dir, root)
        for folder, dirs, names in os.walk(top):
            dirs.sort()
            for name in sorted(names):
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, data_dir).replace(os.sep, "/")
                with open(full, "rb") as f:
                    found[rel] = f.read()
    return found


def write(data_dir):
    files = generate()
    for rel in files_on_disk(data_dir):
        if rel not in files:
            os.remove(os.path.join(data_dir, rel))
    for root in ROOTS:
        for folder, dirs, names in os.walk(os.path.join(data_dir, root), topdown=False):
            if not dirs and not names:
                os.rmdir(folder)
    for rel, content in sorted(files.items()):
        path = os.path.join(data_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)
    print("wrote %d files under %s" % (len(files), data_dir))


# ---------------------------------------------------------------------------
# Checker: reads the files as Tarnix does and holds them to the rules above.


class CheckError(Exception):
    pass


class Problems:
    def __init__(self):
        self.items = []

    def add(self, where, text):
        self.items.append("%s: %s" % (where, text))


JIS_LEAD = set(range(0x81, 0x85)) | set(range(0x88, 0xA0)) | set(range(0xE0, 0xEB))


def decode(where, data, problems):
    """cp932 text split into lines; every line must end in CR LF."""
    i = 0
    while i < len(data):
        b = data[i]
        if b >= 0x80:
            if b not in JIS_LEAD:
                problems.add(where, "byte 0x%02X at %d is outside JIS X 0208" % (b, i))
                return None
            i += 2
            continue
        if b in (0x5C, 0x7E) or (b < 0x20 and b not in (0x0D, 0x0A)) or b == 0x7F:
            problems.add(where, "byte 0x%02X at %d is not plain text" % (b, i))
            return None
        i += 1
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as e:
        problems.add(where, "not cp932: %s" % e)
        return None
    if not text.endswith("\r\n"):
        problems.add(where, "the last line does not end in CR LF")
        return None
    lines = text[:-2].split("\r\n")
    for n, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            problems.add(where, "line %d: a line end other than CR LF" % n)
            return None
    return lines


class ReadType:
    def __init__(self, no):
        self.no = no
        self.name = None
        self.rw = ""
        self.timers = {}
        self.refs = [""]          # RefMax 0: one empty element
        self.ref_pos = 0
        self.scr = [""]
        self.scr_pos = 0

    @property
    def type_name(self):
        return self.name if self.name is not None else "Type%d" % self.no

    @property
    def ref_max(self):
        return len(self.refs) - 1

    @property
    def scr_max(self):
        return len(self.scr) - 1


TIMER_KEYS = ("StartDelayTimer(Sec)", "CommDeviceChangeTimer(mSec)",
              "TransTimingTimer(mSec)", "NoResponseJudgmentTimer(mSec)")


def whole(text):
    return int(text) if re.fullmatch(r"-?[0-9]+", text.strip()) else None


def read_definition(lines):
    """The definition reader: returns (fields, types, stop) where stop is
    None or (line number, reason) for the row that ended the reading."""
    info = {"Version": None, "DeviceType": None, "DeviceName": None}
    types = [ReadType(1)]
    cur = None
    for n, line in enumerate(lines, 1):
        f = line.split(",")
        if len(f) < 2:
            continue
        key = f[0]
        if key == "KV4D Device Information File Version":
            info["Version"] = f[1]
        elif key in ("DeviceType", "DeviceName"):
            info[key] = f[1]
        elif key == "TypeMax":
            k = whole(f[1])
            if k is None or k < 0:
                return info, types, (n, "TypeMax is not a count")
            types = [ReadType(i + 1) for i in range(k + 1)]
            cur = None
        elif key == "TypeNo.":
            k = whole(f[1])
            if k is None or k < 1:
                return info, types, (n, "TypeNo. is not a type number")
            if k > len(types) - 1:
                return info, types, (n, "TypeNo. %d beyond TypeMax" % k)
            cur = types[k - 1]
            cur.no = k
        elif key in ("TypeName", "R/W(1/0)", "ReferenceMax", "Reference",
                     "ScreenInfoMax", "ScreenInfo") + TIMER_KEYS:
            if cur is None:
                return info, types, (n, "%s before the first TypeNo." % key)
            if key == "TypeName":
                cur.name = f[1]
            elif key == "R/W(1/0)":
                cur.rw = f[1]
            elif key in TIMER_KEYS:
                v = whole(f[1])
                if v is None:
                    return info, types, (n, "%s is not a number" % key)
                cur.timers[key] = v
            elif key in ("ReferenceMax", "ScreenInfoMax"):
                v = whole(f[1])
                if v is None or v < 0:
                    return info, types, (n, "%s is not a count" % key)
                if key == "ReferenceMax":
                    cur.refs, cur.ref_pos = [""] * (v + 1), 0
                else:
                    cur.scr, cur.scr_pos = [""] * (v + 1), 0
            elif key == "Reference":
                if len(f) < 3:
                    return info, types, (n, "Reference with fewer than three fields")
                if cur.ref_pos < len(cur.refs):
                    cur.refs[cur.ref_pos] = f[1] + "," + f[2]
                cur.ref_pos += 1
            else:
                if len(f) < 4:
                    return info, types, (n, "ScreenInfo with fewer than four fields")
                if cur.scr_pos < len(cur.scr):
                    cur.scr[cur.scr_pos] = f[1] + "," + f[2] + "," + f[3]
                cur.scr_pos += 1
    return info, types[:-1], None


def dreg_count(t):
    total = 0
    for row in t.refs[:t.ref_max]:
        f = row.split(",")
        ref = whole(f[0]) if f and f[0] else None
        cnt = whole(f[1]) if len(f) > 1 and ref is not None else None
        ref, cnt = ref or 0, cnt or 0
        total += (cnt + 7) // 8 if ref < 20000 else cnt
    return total


def report_walk(t):
    """Register offset and bit of every screen row, as the report lays them
    out: consecutive bit references share a register, up to eight."""
    out, off, bit, prev = [], -1, 0, None
    for row in t.scr[:t.scr_max]:
        f = row.split(",")
        ref = whole(f[2]) if len(f) >= 3 and whole(f[2]) is not None else -1
        if ref < 1 or ref >= 20000:
            off, bit = off + 1, 0
            out.append((off, None))
        else:
            if prev is not None and ref == prev + 1 and bit < 7:
                bit += 1
            else:
                off, bit = off + 1, 0
            out.append((off, bit))
        prev = ref
    return out


def device_layout(groups, compat):
    """Register offset and bit of every reference as the device places them:
    groups in order, each on a fresh register."""
    out, off = [], 0 if compat else 1
    for ref, n in groups:
        if is_bit(ref):
            out += [(off + k // 8, k % 8) for k in range(n)]
            off += (n + 7) // 8
        else:
            out += [(off + k, None) for k in range(n)]
            off += n
    return out


NAME_RE = re.compile(r"[0-9]{2}_[A-Za-z0-9]+")
MODEL_RE = {False: re.compile(r"[0-9]{2}_[A-Z0-9][A-Z0-9-]*\.csv"),
            True: re.compile(r"(?:[0-9]{2}_[A-Z0-9][A-Z0-9-]*|(?:COM)?[0-9]{2}CH)\.csv")}


def check_text_field(where, what, text, problems):
    if not text or text != text.strip() or "\t" in text:
        problems.add(where, "%s %r is empty, padded or holds a Tab" % (what, text))


def check_definition(where, lines, compat, problems, dictionary=None):
    """Holds one definition file to the rules; returns its parsed types."""
    if lines[0] != FIRST_ROW:
        problems.add(where, "first row is %r" % lines[0])
    info, types, stop = read_definition(lines)
    if stop:
        problems.add(where, "line %d ends the reading: %s" % stop)
        return []
    for key in ("DeviceType", "DeviceName"):
        if info[key] is None:
            problems.add(where, "no %s row" % key)
        else:
            check_text_field(where, key, info[key], problems)
    if not 1 <= len(types) <= 99:
        problems.add(where, "%d types" % len(types))

    # Row order and shape, beyond what the reader needs: the keys in the
    # order the types announce, and no empty or padded field but in the
    # ",,," rows that part the types.
    per_type = ["", "TypeNo.", "TypeName", "R/W(1/0)", "R/W(0/1)"] + list(TIMER_KEYS)
    expected = ["KV4D Device Information File Version", "DeviceType", "DeviceName", "TypeMax"]
    for t in types:
        expected += per_type + ["ReferenceMax"] + ["Reference"] * t.ref_max
        expected += ["ScreenInfoMax"] + ["ScreenInfo"] * t.scr_max
    keys = [line.split(",")[0] for line in lines]
    if keys != expected:
        k = next((k for k, (a, b) in enumerate(zip(keys, expected)) if a != b),
                 min(len(keys), len(expected)))
        problems.add(where, "line %d: row %r where %r belongs" % (
            k + 1, keys[k] if k < len(keys) else "(end)",
            expected[k] if k < len(expected) else "(end)"))
        return types
    widths = {"": 4, "Reference": 3, "ScreenInfo": 4}
    for n, line in enumerate(lines, 1):
        f = line.split(",")
        if len(f) != widths.get(f[0], 2):
            problems.add(where, "line %d: %d fields" % (n, len(f)))
        elif f[0] == "":
            if line != ",,,":
                problems.add(where, "line %d: %r" % (n, line))
        elif any(not x or x != x.strip() for x in f):
            problems.add(where, "line %d: empty or padded field" % n)

    names = set()
    for t in types:
        tw = "%s type %d" % (where, t.no)
        if t.name is None:
            problems.add(tw, "no TypeName")
        else:
            check_text_field(tw, "TypeName", t.name, problems)
        if t.type_name in names:
            problems.add(tw, "TypeName %r twice" % t.type_name)
        names.add(t.type_name)
        if set(t.timers) != set(TIMER_KEYS):
            problems.add(tw, "timers missing")
            continue
        if not 0 <= t.timers[TIMER_KEYS[0]] <= 99:
            problems.add(tw, "start delay %d s does not fit two digits" % t.timers[TIMER_KEYS[0]])
        for k in TIMER_KEYS[1:]:
            if not 1 <= t.timers[k] <= 999:
                problems.add(tw, "%s %d does not fit three digits" % (k, t.timers[k]))

        # Reference groups: six rows, used ones first, then "-,0".
        if t.ref_max != 6 or t.ref_pos != 6:
            problems.add(tw, "ReferenceMax %d with %d rows" % (t.ref_max, t.ref_pos))
        groups, padding = [], False
        for row in t.refs[:t.ref_max]:
            ref_text, cnt_text = row.split(",")
            if ref_text == "-" and cnt_text == "0":
                padding = True
                continue
            ref, cnt = whole(ref_text), whole(cnt_text)
            if padding or ref is None or cnt is None or str(ref) != ref_text \
                    or str(cnt) != cnt_text or not 1 <= ref <= 99999 or not 1 <= cnt <= 99 \
                    or not (1 <= ref + cnt - 1 <= 9999 or 10001 <= ref <= ref + cnt - 1 <= 19999
                            or 30001 <= ref <= ref + cnt - 1 <= 49999):
                problems.add(tw, "reference row %r" % row)
                continue
            groups.append((ref, cnt))
        if not groups:
            problems.add(tw, "no reference group")
            continue
        used = [r for first, n in groups for r in range(first, first + n)]
        if len(used) != len(set(used)):
            problems.add(tw, "reference groups overlap")
        if compat and any(is_bit(r) for r, n in groups):
            problems.add(tw, "bit data in the Compatible library")
        if t.rw != str(int(any(is_writable(r) for r in used))):
            problems.add(tw, "R/W(1/0) %r does not match its references" % t.rw)

        # Screen rows: index from 0, then the layout of the library.
        if t.scr_pos != t.scr_max:
            problems.add(tw, "ScreenInfoMax %d with %d rows" % (t.scr_max, t.scr_pos))
            continue
        rows = [row.split(",") for row in t.scr[:t.scr_max]]
        if [r[0] for r in rows] != [str(k) for k in range(len(rows))]:
            problems.add(tw, "screen row indexes are not 0..%d" % (len(rows) - 1))
        for r in rows:
            check_text_field(tw, "screen label", r[1], problems)
        data_rows = rows[:-2] if compat else rows[1:]
        fixed = rows[-2:] if compat else rows[:1]
        if compat and [r[2] for r in fixed] != ["-", "-"]:
            problems.add(tw, "the last two screen rows are not the spare and the error row")
        if not compat and fixed[0][2] != FULL_DASH:
            problems.add(tw, "screen row 0 is not the communication-error row")
        if [r[2] for r in data_rows] != [str(r) for r in used]:
            problems.add(tw, "screen rows do not follow the reference groups")
            continue
        c = dreg_count(t)
        if c != register_count(groups):
            problems.add(tw, "register count %d, groups give %d" % (c, register_count(groups)))
        walk = report_walk(t)
        layout = device_layout(groups, compat)
        expected = layout + [(c, None), (c + 1, None)] if compat else [(0, None)] + layout
        if walk != expected:
            problems.add(tw, "report addresses differ from the device's register layout")
        if compat and t.scr_max != c + 2:
            problems.add(tw, "%d screen rows for %d registers" % (t.scr_max, c))
        if not compat and not any(is_bit(r) for r, n in groups) and t.scr_max != c + 1:
            problems.add(tw, "%d screen rows for %d registers" % (t.scr_max, c))
        if dictionary is not None:
            for r in data_rows:
                entry = dictionary.get(int(r[2]))
                if entry is None or entry[1] != r[1]:
                    problems.add(tw, "label %r of %s is %s in the dictionary"
                                 % (r[1], r[2], entry[1] if entry else "missing"))
    return types


def check_dictionary(where, lines, problems):
    """Reference -> (category, parameter) of one instrument."""
    by_ref, cats, params = {}, {}, {}
    for n, line in enumerate(lines, 1):
        f = line.split(",")
        lw = "%s line %d" % (where, n)
        if len(f) != 3:
            problems.add(lw, "%d fields" % len(f))
            continue
        cat, param, ref_text = f
        check_text_field(lw, "category", cat, problems)
        check_text_field(lw, "parameter", param, problems)
        ref = whole(ref_text)
        if ref is None or str(ref) != ref_text or not 1 <= ref <= 99999:
            problems.add(lw, "reference %r is not plain decimal" % ref_text)
            continue
        folded = cat.casefold()
        if cats.setdefault(folded, cat) != cat:
            problems.add(lw, "category %r differs from %r only in case" % (cat, cats[folded]))
        if ref in by_ref:
            problems.add(lw, "reference %d twice" % ref)
        if param.casefold() in params:
            problems.add(lw, "parameter %r twice" % param)
        params[param.casefold()] = ref
        by_ref.setdefault(ref, (cat, param))
    return by_ref


def listing(path):
    names = sorted(os.listdir(path))
    if names != sorted(names, key=str.casefold):
        raise CheckError("%s: the listing order depends on letter case" % path)
    return names


def check(data_dir):
    problems = Problems()
    expected = generate()
    found = files_on_disk(data_dir)
    for rel in sorted(set(expected) | set(found)):
        if rel not in found:
            problems.add(rel, "missing (run the script)")
        elif rel not in expected:
            problems.add(rel, "not made by this script")
        elif found[rel] != expected[rel]:
            problems.add(rel, "differs from what the tables give (run the script)")

    # Version notes.
    for root in ROOTS:
        where = root + "/Version.txt"
        if where not in found:
            continue
        lines = decode(where, found[where], problems)
        if lines is None:
            continue
        if not re.fullmatch(r"V[0-9]+\.[0-9]{2}", lines[0]):
            problems.add(where, "first line %r is no version" % lines[0])
        if root == "Data_ref" and (len(lines) != 1 or "," in lines[0]):
            problems.add(where, "must be one line without commas")

    # Dictionary: walked like the reader, files of a folder before its folders.
    dictionaries = {}
    ref_root = os.path.join(data_dir, "Data_ref")
    devices = []

    def walk(folder):
        names = listing(folder)
        for name in names:
            full = os.path.join(folder, name)
            if os.path.isfile(full):
                devices.append(full)
        for name in names:
            full = os.path.join(folder, name)
            if os.path.isdir(full):
                walk(full)
    if os.path.isdir(ref_root):
        walk(ref_root)
    seen = {}
    for full in devices:
        rel = os.path.relpath(full, data_dir).replace(os.sep, "/")
        title = os.path.splitext(os.path.basename(full))[0]
        if title.casefold() in seen:
            problems.add(rel, "device %r also in %s" % (title, seen[title.casefold()]))
        seen[title.casefold()] = rel
        if rel == "Data_ref/Version.txt":
            continue
        lines = decode(rel, found.get(rel, b""), problems)
        if lines is not None:
            dictionaries[rel[len("Data_ref/"):]] = check_dictionary(rel, lines, problems)

    summary = []
    for root, cats, compat in LIBRARIES:
        top = os.path.join(data_dir, root)
        if not os.path.isdir(top):
            problems.add(root, "missing")
            continue
        folders = [n for n in listing(top) if os.path.isdir(os.path.join(top, n))]
        others = [n for n in listing(top) if n not in folders]
        if others != ["Version.txt"]:
            problems.add(root, "files beside the categories: %s" % others)
        if not 1 <= len(folders) <= 99:
            problems.add(root, "%d categories" % len(folders))
        prefixes = [f[:2] for f in folders]
        if len(set(prefixes)) != len(prefixes):
            problems.add(root, "two categories share an order number")
        titles = {}
        largest = 0
        for fi, folder in enumerate(folders):
            if not NAME_RE.fullmatch(folder):
                problems.add(root + "/" + folder, "category name is not NN_Name")
            cat_dir = os.path.join(top, folder)
            entries = listing(cat_dir)
            models = [n for n in entries if n.lower().endswith("csv")]
            if entries != models or any(os.path.isdir(os.path.join(cat_dir, n)) for n in entries):
                problems.add(root + "/" + folder, "holds something other than model files")
            if not 1 <= len(models) <= 99:
                problems.add(root + "/" + folder, "%d models" % len(models))
            if not compat and (not models or models[-1] != "99_USER.csv"):
                problems.add(root + "/" + folder, "does not end with 99_USER.csv")
            for mi, name in enumerate(models):
                rel = "%s/%s/%s" % (root, folder, name)
                title = name[:-4]
                if not MODEL_RE[compat].fullmatch(name):
                    problems.add(rel, "model file name breaks the naming rule")
                if title != "99_USER":
                    if title.casefold() in titles:
                        problems.add(rel, "title also used by %s" % titles[title.casefold()])
                    titles[title.casefold()] = rel
                lines = decode(rel, found.get(rel, b""), problems)
                if lines is None:
                    continue
                dict_rel = "%s/%s" % (folder, name)
                wants_dict = not compat and title != "99_USER" and not folder.startswith("99_")
                dictionary = None if compat else dictionaries.get(dict_rel)
                if wants_dict and dictionary is None:
                    problems.add(rel, "no dictionary file Data_ref/" + dict_rel)
                if not wants_dict and dictionary is not None:
                    problems.add("Data_ref/" + dict_rel, "a dictionary for a model without one")
                    dictionary = None
                types = check_definition(rel, lines, compat, problems, dictionary)
                if (fi, mi) == (0, 1):
                    if len(types) < 3:
                        problems.add(rel, "the simulated device's read-back picks type 3")
                    if not compat and (dictionary is None or 40625 not in dictionary):
                        problems.add(rel, "the simulated device's list entries name 40625")
                for t in types:
                    c = dreg_count(t)
                    largest = max(largest, c)
                    logged = c != 0 and t.scr_max != c + (2 if compat else 1)
                    summary.append((root, folder, title, t.no, t.type_name, c, logged))
        for rel in dictionaries if root == "Data" else ():
            if not os.path.isfile(os.path.join(top, rel)):
                problems.add("Data_ref/" + rel, "no such model in Data")
        gap = 2 if compat else 1
        start = COMPAT_START if compat else NORMAL_START
        end = start + 31 * (largest + gap) + SIMPLE_LISTS
        if end > REGISTER_TOP:
            problems.add(root, "31 instruments of %d registers end at %d" % (largest, end))

    if problems.items:
        for item in problems.items:
            print(item, file=sys.stderr)
        raise CheckError("%d problem(s)" % len(problems.items))
    return summary


def print_summary(summary):
    last = None
    for root, folder, title, no, name, count, logged in summary:
        if (root, folder) != last:
            print("%s/%s" % (root, folder))
            last = (root, folder)
        block = count + (2 if root == "Data_c" else 1)
        marks = []
        if block > 20:
            marks.append(">20")
        if block > 50:
            marks.append(">50")
        if block > 100:
            marks.append(">100")
        if logged:
            marks.append("per-bit rows")
        print("  %-18s %2d %-40s %4d regs  block %4d  %s"
              % (title, no, name, count, block, " ".join(marks)))
    print("%d types; 'block' is the status and data registers one instrument "
          "occupies; >N marks blocks that collide at a manual spacing of N." % len(summary))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="check instead of writing")
    ap.add_argument("--quiet", action="store_true", help="no summary after a check")
    ap.add_argument("--data", default=os.path.join(here, "..", "data"),
                    help="the data folder (default: data/ of this tree)")
    args = ap.parse_args(argv)
    data_dir = os.path.normpath(args.data)
    if not args.check:
        write(data_dir)
        return 0
    try:
        summary = check(data_dir)
    except CheckError as e:
        print("data set check failed: %s" % e, file=sys.stderr)
        return 1
    if not args.quiet:
        print_summary(summary)
    print("data set check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
