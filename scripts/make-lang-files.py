#!/usr/bin/env python3
"""Writes (or, with --check, checks) the shipped language files of Tarnix.

    scripts/make-lang-files.py            write data/Lang/JP.TXT and data/Lang/en.txt
    scripts/make-lang-files.py --check    exit 1 when the files differ from what
                                          the tables give or break the rules below
    scripts/make-lang-files.py --harvest DIR
                                          take the keys the program wrote into the
                                          empty language files in DIR (the walk test
                                          qt_wizard_tst_langFilesWalk with
                                          TARNIX_LANG_DUMP=DIR) into scripts/lang/keys.tsv

scripts/lang/keys.tsv holds every key the program asks for, in the order the
program asked, with the designed text the program writes back for a missing
key. The tables below turn a designed text into the Japanese and the English
value. Both files are cp932 with CR LF line ends, as the program reads them;
every key is in both. Rules the check holds the files to:
  - each language-file value is encodable in cp932 and holds no line break
    (a line break is written "vbCrLf", as the program reads it);
  - JP.TXT holds, key by key, the texts given for it (GIVEN), exactly:
    typos, full-width characters, {Version} and "vbCrLf" included, and
    every given key is in both files;
  - no JP.TXT text is still an English word where a Japanese text exists
    (a text of letters must have its Japanese in the tables);
  - no en.txt text holds Japanese.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
KEYS = os.path.join(HERE, "lang", "keys.tsv")
OUT = os.path.join(ROOT, "data", "Lang")
FILES = {"ja": "JP.TXT", "en": "en.txt"}
SECTIONS = ("Language", "Caption", "Font", "FontSize", "FontCharSet", "ToolTipText", "Text", "Header",
            "SpreadHeader", "Spread")

# Section Language: the text a key of the code stands for, (Japanese, English).
LANGUAGE = {
    "VersionCheck": ("バージョン確認中", "Checking the version"),
    "InitializeStart": ("初期化を開始します", "Starting up"),
    "ScreenInitializeStart": ("画面を準備しています", "Preparing the screens"),
    "ScreenInitializeEnd": ("画面の準備が終わりました", "The screens are ready"),
    "NormalMode": ("通常モード", "Normal mode"),
    "SimpleMode": ("シンプル R/Wモード", "Simple R/W mode"),
    "CompatiMode": ("互換モード", "Compatible mode"),
    "ConnectStartScr": ("接続確認画面", "Connection check"),
    "KV4Version:": ("KV4Version:", "KV4Version:"),
    "ModeSelectScr": ("モード選択画面", "Mode selection"),
    "NormalCommonSettingScr": ("共通設定画面", "Common settings"),
    "NormalDevSettingScr": ("機種別設定画面", "Instrument settings"),
    "NormalConfSettingScr": ("設定確認画面", "Confirmation of the settings"),
    "SimpleCommonSettingScr": ("共通設定画面", "Common settings"),
    "SimpleSettingWScr": ("W設定画面", "W settings"),
    "SimpleSettingRScr": ("R設定画面", "R settings"),
    "SimpleConfSettingScr": ("設定確認画面", "Confirmation of the settings"),
    "SendCompleteScr": ("送信完了画面", "Send complete"),
    "RecvDataScr": ("設定読み出し画面", "Reading the settings back"),
    "OccuDataStartAddress": ("占有データ1先頭アドレス", "Start of occupied data 1"),
    "TriggerStartAddress": ("占有データ2先頭アドレス", "Start of occupied data 2"),
    "WriteDataStartAdrCap": ("書込データ先頭アドレス", "Start of the write data"),
    "ReadDataStartAdrCap": ("読出データ先頭アドレス", "Start of the read data"),
    "WriteTriggerAdrCap": ("ライトトリガ先頭アドレス", "Start of the write triggers"),
    "WriteDataAdrCap": ("ライトデータ先頭アドレス", "Start of the write data"),
    "Device": ("機器", "Device"),
    "LocationAddress": ("配置アドレス", "Location address"),
    "Dai": ("台", "pcs"),
    "ReadWriteTriggerFlag": ("書込・読出トリガフラグ", "Write/read trigger flags"),
    "WriteTableStart": ("書込テーブル先頭", "Start of the write table"),
    "ReadTableStart": ("読出テーブル先頭", "Start of the read table"),
    "WriteDataStart": ("書込データ先頭", "Start of the write data"),
    "ReadDataStart": ("読出データ先頭", "Start of the read data"),
    "CompatiWriteTriggerStart": ("ライトトリガ先頭", "Start of the write triggers"),
    "CompatiWriteDataStart": ("ライトデータ先頭", "Start of the write data"),
    "Sec": ("秒", "s"),
    "BeforeConnectCaption": ("送信の前にパソコンとの接続を確認して下さい", "Check the connection to the PC before the send"),
    "RefTriggerTableDetailCaption": ("F2vbCrLfトリガテーブル詳細", "F2vbCrLfTrigger table details"),
    "WriteTriggerDetailCaption": ("F2vbCrLfライトトリガ詳細", "F2vbCrLfWrite trigger details"),
    "Empty": ("空き", "Empty"),
    "ReferrenceNo": ("リファレンス番号", "Reference number"),
    "PatternNo.": ("パターンNo.", "Pattern No."),
    "DataCount": ("データ個数", "Data count"),
    "PatternCount": ("パターン数", "Pattern count"),
    "DataAreaAdress": ("データエリア相対アドレス", "Relative address in the data area"),
    "PatternTableAddress": ("パターンテーブル配置アドレス", "Pattern table address"),
    "ReadTriggerList": ("リードトリガ一覧", "Read triggers"),
    "ReadTriggerListCaption": ("A:リードトリガ", "A: read trigger"),
    "ReadTriggerCaption": ("リードトリガー", "Read trigger"),
    "CompCodeCaption": ("完了コード", "Completion code"),
    "RegisterPlacementAvailable": ("使用可能配置アドレス", "Usable placement addresses"),
    "F2SimpleConfCommon": ("F2vbCrLfプロコントリガ詳細", "F2vbCrLfProcon triggers"),
    "CommonConfCaption": ("共通確認", "Check of the common settings"),
    "ReadConfCaption": ("Read確認", "Check of the read settings"),
    "WriteConfCaption": ("Write確認", "Check of the write settings"),
    "ProConTableFormTitle": ("プロコントリガテーブル一覧", "Program controller trigger table"),
    "NormalModeAreaCaption": ("A:通常モード専用エリア", "A: area of Normal mode only"),
    "RetryTriggerL": ("リトライトリガーL", "Retry trigger L"),
    "RetryTriggerH": ("リトライトリガーH", "Retry trigger H"),
    "ProConPatternNo": ("パターンNo.", "Pattern No."),
    "ProConPatternCount": ("パターン数", "Pattern count"),
    "ProConPatternAddress": ("パターンテーブル配置アドレス", "Pattern table address"),
    "ReserveReg": ("予約レジスタ", "Reserved register"),
    "WriteTrigger": ("ライトトリガ", "Write trigger"),
    "Operattion": ("操作", "Operation"),
    "Setting": ("設定", "Setting"),
    "SettingNow": ("設定送信中", "Sending the settings"),
    "SettingSuccess": ("設定が正常に終了しました", "The settings were sent"),
    "SettingError": ("設定送信エラー", "The send failed"),
    "ReadNow": ("設定読み出し中", "Reading the settings"),
    "ReadingNow": ("読み出し中", "Reading"),
    "ReadSuccess": ("読み出しが正常に終了しました", "The settings were read"),
    "ReadError": ("読み出しエラー", "The read failed"),
    "Command00": ("共通設定", "common settings"),
    "Command40": ("シンプル共通設定", "simple common settings"),
    "Command41": ("シンプル書込設定", "simple write settings"),
    "Command42": ("シンプル読出設定", "simple read settings"),
    "Command43": ("プロコン設定", "program controller settings"),
    "Command44": ("シンプル機器設定", "simple device settings"),
    "Command50": ("互換設定", "compatible settings"),
    "Command90": ("接続開始", "connect"),
    "Command91": ("接続終了", "disconnect"),
    "Command92": ("バージョン読出", "version read"),
    "Error0": ("中断", "cancelled"),
    "Error1": ("その他のエラー", "other error"),
    "Error2": ("ブロックチェックエラー", "block check error"),
    "Error3": ("範囲外", "out of range"),
    "Error4": ("フォーマットエラー", "format error"),
    "Error5": ("接続要求なし", "no connection request"),
    "Error6": ("タイムアウト", "time-out"),
    "AddressCheck": ("アドレスチェック", "Address check"),
    "Areyousuretheaddressisaduplicate": ("アドレスが重複していますがよろしいですか？", "The addresses overlap. Go on?"),
    "Caution": (
        "本体のバージョンが確認できないか、{Version}未満のため読み出し機能をご利用出来ません。間違いないかお手数ですが本体のバージョンを確認して下さい。",
        "The device's version could not be read, or it is below {Version}, so reading back is not offered. Please check the device's version."),
    "ConnectCompleted": ("接続を確認しました。", "The connection is fine."),
    "DoUserDataInitialize": ("データフォルダを初期化しますか？", "Reset the data folder?"),
    "InitedDataFolder": ("データフォルダを初期化しました", "The data folder was reset"),
    "UserDataDeleting": ("データフォルダを初期化しています", "Resetting the data folder"),
    "ExcelExporting": ("Excelへ出力しています", "Exporting to the spreadsheet"),
    "CSV File(*.csv)": ("CSVファイル(*.csv)", "CSV File(*.csv)"),
    "ExcelFile(*.xls)": ("Excelファイル(*.xls)", "ExcelFile(*.xls)"),
    "KV4SettingFile(*.k4C)": ("互換設定ファイル(*.k4C)", "Compatible setting file(*.k4C)"),
    "KV4SettingFile(*.k4N)": ("通常設定ファイル(*.k4N)", "Normal setting file(*.k4N)"),
    "KV4SettingFile(*.k4S)": ("シンプル設定ファイル(*.k4S)", "Simple setting file(*.k4S)"),
    "No version information.": ("バージョン情報がありません。", "No version information."),
    "NotFileSelect": ("ファイルが選択されてません。", "No file is selected."),
    "ReturnPageInfoMessage": ("機種情報を変更するとR/W設定はクリアされますがよろしいですか？",
                              "Changing the instruments clears the R/W settings. Go on?"),
    "SaveAs": ("SaveAs", "Save as"),
    "SelectFile": ("ファイルの選択", "Select a file"),
    "FileReading": ("設定ファイルを読み込んでいます。", "Reading the setting file."),
    "DeviceInfoReading": ("機器情報を読み込んでいます。", "Reading the instruments."),
    "SimpleInfoReading": ("シンプルモード情報を読み込んでいます。", "Reading the Simple R/W settings."),
    "SimpleWriteInfoReading": ("シンプルモードWrite情報を読み込んでいます。", "Reading the write list."),
    "SimpleReadInfoReading": ("シンプルモードRead情報を読み込んでいます。", "Reading the read list."),
    "A setting file is loading. The data folder is not reset.":
        ("設定ファイルの読込中です。データフォルダは初期化しません。", None),
    "A transfer is running. The data folder is not reset.":
        ("通信中です。データフォルダは初期化しません。", None),
    "The command line could not be handed to the running copy:":
        ("起動中のプログラムにコマンドラインを渡せませんでした:", None),
    "The data folder could not be refreshed. It is tried again at the next start.":
        ("データフォルダを更新できませんでした。次回の起動時に再度行います。", None),
    "The data folder is being refreshed already.": ("データフォルダは更新中です。", None),
    "The file could not be opened:": ("ファイルを開けませんでした:", None),
    "The file is not a setting file of this program.": ("このプログラムの設定ファイルではありません。", None),
    "The file name cannot be used for a setting file:": ("設定ファイルに使えないファイル名です:", None),
    "The setting file could not be saved:": ("設定ファイルを保存できませんでした:", None),
    "The setting file does not exist:": ("設定ファイルがありません:", None),
    "The setting file holds a value that is not a whole number:": ("設定ファイルに整数でない値があります:", None),
    "The setting file holds an address outside 0..99999:": ("設定ファイルに0..99999の範囲外のアドレスがあります:", None),
    "The setting file is incomplete, a section is missing:": ("設定ファイルが不完全です。セクションがありません:", None),
    "The setting file was made by a newer version of the program, or has no version.":
        ("設定ファイルは新しいバージョンのプログラムで作られたか、バージョンがありません。", None),
    # Why a report could not be made; the English is the text itself.
    "The report could not be written:": ("レポートを書き込めませんでした:", None),
    "The configuration's mode has no report:": ("この設定のモードにはレポートがありません:", None),
    "Excel reports need LibreOffice Calc, which is not available. Save the report as CSV.":
        ("ExcelレポートにはLibreOffice Calcが必要ですが、使用できません。CSVで保存して下さい。", None),
    "LibreOffice Calc is not available:": ("LibreOffice Calcを使用できません:", None),
    "A value of the program settings is no whole number:": ("プログラム設定の値が整数ではありません:", None),
    "The template named in the program settings is no file name:":
        ("プログラム設定のテンプレート名がファイル名ではありません:", None),
    "The spreadsheet application ended during the export.": ("出力中に表計算アプリケーションが終了しました。", None),
    "The spreadsheet application could not be started:": ("表計算アプリケーションを起動できませんでした:", None),
    "The spreadsheet application wrote nothing:": ("表計算アプリケーションが何も書き込みませんでした:", None),
    "The workbook does not exist:": ("ワークブックがありません:", None),
    "The workbook cannot be opened:": ("ワークブックを開けません:", None),
    "The workbook has no sheet:": ("ワークブックにシートがありません:", None),
    "No workbook is open.": ("ワークブックが開かれていません。", None),
    "Address": ("アドレス", "Address"),
    "Category": ("分類", "Category"),
    "Device No.": ("機器No.", "Device No."),
    "DeviceName": ("機種", "Device name"),
    "Keyence": ("キーエンス", "Keyence"),
    "Mitsubishi": ("三菱", "Mitsubishi"),
    "Omron": ("オムロン", "Omron"),
    "No.": ("No.", "No."),
    "PLC Type": ("PLC種類", "PLC Type"),
    "ParameterName": ("パラメータ", "Parameter"),
    "Reference": ("リファレンス", "Reference"),
    "Type": ("TYPE", "Type"),
    # Report labels; the English is the label itself.
    "Common Setting": ("共通設定", None),
    "Mode": ("モード", None),
    "Normal": ("通常", None),
    "Simple": ("シンプル", None),
    "Compatible": ("互換", None),
    "Device Count": ("接続台数", None),
    "Trigger Register": ("トリガレジスタ", None),
    "Data Register": ("データレジスタ", None),
    "Occupation trigger address": ("占有データ先頭アドレス", None),
    "Trigger start address": ("トリガ先頭アドレス", None),
    "Write data address": ("書込データアドレス", None),
    "Read data address": ("読出データアドレス", None),
    "Start delay timer": ("起動遅延タイマ", None),
    "PLCComm error count address": ("PLC通信エラー内容アドレス", None),
    "PLCComm count address": ("通信カウンタアドレス", None),
    "Firmware version address": ("ファームバージョンアドレス", None),
    "Write/read trigger flag address": ("書込・読出トリガフラグアドレス", None),
    "Write table start address": ("書込テーブル先頭アドレス", None),
    "Read table start address": ("読出テーブル先頭アドレス", None),
    "Model Setting": ("機種別設定", None),
    "Write trigger start address": ("ライトトリガ先頭アドレス", None),
    "Write data start address": ("書込データ先頭アドレス", None),
    "Read data start address": ("読出データ先頭アドレス", None),
    "Use Procon trigger setting": ("プロコントリガ設定を使用", None),
    "Use read trigger": ("リードトリガを使用", None),
    "Read trigger register": ("リードトリガレジスタ", None),
    "Use completion code": ("完了コードを使用", None),
    "Completion code register": ("完了コードレジスタ", None),
    "True": ("有", "Yes"),
    "False": ("無", "No"),
    "Simple write": ("シンプル書込", None),
    "Simple read": ("シンプル読出", None),
    "F2SimpleConfRead": ("F2vbCrLfリードトリガ詳細", "F2vbCrLfRead triggers"),
    "F2SimpleConfWrite": ("F2vbCrLf完了コード詳細", "F2vbCrLfCompletion"),
}
# Every instrument's frame, in a send and in a read-back.
for _n in range(1, 32):
    LANGUAGE["Command%02d" % _n] = ("機器%02d設定" % _n, "instrument %02d settings" % _n)
# The rows of the compatible write-trigger view.
for _n, _texts in enumerate([
        ("ライトトリガ完了コード", "Write trigger completion code"),
        ("１＝ライト成功　２＝ライト失敗", "1 = write succeeded  2 = write failed"),
        ("１をセット（書込み）", "set 1 (write)"),
        ("　　", "-"),
        ("ライトトリガでライトするパラメータの", "The parameter the write trigger writes:"),
        ("リファレンス番号", "its reference number"),
        ("ライトトリガでライトするデータ数", "Number of words the write trigger writes"),
        ("最大３２", "at most 32"),
        ("ライトデータ格納レジスタ指定", "Register of the write data"),
        ("ライトデータエリア先頭からの相対値", "offset from the start of the write data area")], 1):
    LANGUAGE["WriteTriggerList%d" % _n] = _texts

# The English of the Japanese the screens are designed with.
EN = {
    "(1:完了)": "(1: done)", "*データレジスタ": "*Data register", "@トリガレジスタ": "@Trigger register",
    "A:トリガ操作テーブル：ビットに1セットでトリガON": "A: trigger table: a bit set to 1 sets the trigger ON",
    "A:完了コード": "A: completion code",
    "B:プロコンパターンテーブル：ビットに1セットでトリガON": "B: program controller pattern table: a bit set to 1 sets the trigger ON",
    "C:プロコン機種：0=Aシリーズ　1=Bシリーズ": "C: program controller model: 0 = A series  1 = B series",
    "D:完了テーブル： 1=正常": "D: completion table: 1 = normal",
    "F1  再受信": "F1  Read again", "F1 送信": "F1 Send", "F10 終了": "F10 Exit", "F10 閉じる": "F10 Close",
    "F2 参照トリガー・テーブル詳細": "F2 Trigger and table details", "F5 接続確認": "F5 Check link",
    "F6  戻る": "F6  Back", "F7  再送信": "F7  Send again", "F7  次へ": "F7  Next", "F7 次へ": "F7 Next",
    "F8  保存": "F8  Save", "PLC種類": "PLC type", "PLC通信エラー内容": "PLC link error",
    "R完了フラグ": "R done flag", "W完了フラグ": "W done flag",
    "※Wレジスタは、16進数で入力して下さい。": "* Enter W registers in hexadecimal.",
    "これから、コミュニケーション・コントローラKV4Dの初期設定を行います。":
        "This tool sets up the KV4D communication controller.",
    "しない": "No", "する": "Yes",
    "まず最初にパソコンとの接続を確認し、本体のバージョンを確認します。":
        "First check the connection to the PC and read the controller's version.",
    "オムロン": "Omron", "キーエンス": "Keyence", "シンプル R/Wモード": "Simple R/W mode", "バージョン": "Version",
    "ファームバージョン": "Firmware version", "プログラム調節計のプログラムを設定する。": "Set the programs of program controllers.",
    "プロコンRトリガ": "Prog. R trigger", "プロコンWトリガ": "Prog. W trigger", "ライトトリガ一覧": "Write triggers",
    "リトライトリガ": "Retry trigger", "リードトリガー": "Read trigger", "完了コード": "Completion code", "リードトリガ先頭": "Start of the read triggers", "レジスタ": "Register",
    "レジスタのビット内容（ビット＝機器番号）": "Register bits (bit = device number)", "レジスタ種類": "Register kind",
    "三菱": "Mitsubishi", "互換モード": "Compatible mode", "使用するモードを選択して下さい。": "Choose the mode to use.",
    "使用配置レジスタ数": "Registers used", "保存中・・・": "Saving...", "先頭ｱﾄﾞﾚｽ": "Start address", "共通": "Common",
    "内容": "Contents", "再計算": "Recalculate", "分類": "Category", "参照": "Reference", "完了コード一覧": "Completion codes",
    "完了コード先頭": "Start of the completion codes",
    "必要最小限の定常リードパラメータで構成され、もっとも効率よく通信を行うモード":
        "The smallest set of steady read parameters: the most efficient link",
    "接続台数": "Devices connected", "新規に設定する": "Make a new configuration",
    "旧形から更新の際、ラダープログラムの変更無く更新が可能なモード":
        "Replaces the older model without changes to the ladder program",
    "書込テーブル": "Write table", "書込テーブルレジスタ一覧": "Write table registers", "書込テーブル先頭": "Start of the write table",
    "書込データ先頭": "Start of the write data", "書込トリガ": "Write trigger", "書込トリガH": "Write trigger H",
    "書込トリガL": "Write trigger L", "書込・読出トリガフラグ": "Write/read trigger flags",
    "書込・読出トリガフラグ一覧": "Write/read trigger flags", "書込完了H": "Write done H", "書込完了L": "Write done L",
    "書込読出テーブル一覧": "Write and read tables", "有": "Yes", "本体から設定内容を読み出す": "Read the configuration from the controller",
    "本体バージョン": "Controller version", "機器": "Device", "機器01～15": "Devices 01-15", "機器16～31": "Devices 16-31",
    "機器No./機種": "Device No./model", "機器コピー": "Copy device", "機器台数": "Number of devices", "機種": "Model",
    "無": "No", "確認": "Confirmation", "設定ファイルを開く": "Open a setting file", "設定読み出し": "Reading the settings",
    "設定送信": "Sending the settings",
    "読み書きするパラメータを初期設定で登録し、読出についてはトリガ操作、書込についてはレジスタの値を変更するのみの、シンプルなモード":
        "The parameters are listed once: a read is a trigger, a write is a change of the register's value",
    "読出テーブル": "Read table", "読出テーブルレジスタ一覧": "Read table registers", "読出テーブル先頭": "Start of the read table",
    "読出データ先頭": "Start of the read data", "読出トリガ": "Read trigger", "読出トリガH": "Read trigger H",
    "読出トリガL": "Read trigger L", "読出完了H": "Read done H", "読出完了L": "Read done L", "読書共通": "Read/write common",
    "起動遅延タイマ": "Start delay timer", "送信の前にパソコンとの接続を確認して下さい": "Check the connection to the PC before the send",
    "通信カウンタ": "Link counter", "通常モード": "Normal mode", "配置アドレス": "Location address",
    "配置アドレス 一括計算": "Calculate all addresses", "配置ｱﾄﾞﾚｽ": "Location", "項目": "Item",
    "（シンプルWのリトライトリガは常時使用）": "(the Simple W retry trigger is always used)",
    "（シンプルWのリトライトリガを使用する）": "(uses the Simple W retry trigger)",
    "（機器１６～３１）": "(devices 16-31)", "（機器１～１５）": "(devices 1-15)", "～": "-", "ｺｰﾄﾞ": "Code",
    "ﾊﾟﾗﾒｰﾀ": "Parameter", "パラメータ": "Parameter", "リファレンス番号": "Reference number", "ﾘﾌｧﾚﾝｽ": "Reference", "ｶﾃｺﾞﾘ": "Category", "配置ﾚｼﾞｽﾀ": "Register",
    "データのコピー": "Copy the data", "コピー元": "Copy from", "コピー先": "Copy to", "コピー": "Copy", "キャンセル": "Cancel",
    "1,3,6のように番号をカンマで区切って指定するか、4-8のように範囲を指定して下さい。":
        "Give numbers separated by commas, such as 1,3,6, or a range such as 4-8.",
}

# The Japanese of the texts the screens are designed with in English.
JA = {
    "Configuration tool for the KV4D communication controller": "コミュニケーション・コントローラKV4D 設定ツール",
    "InitDataFolder": "データフォルダ初期化",
    "KV4 Config Tool Version": "バージョン情報",
    "showDetail": "詳細表示",
    "Empty": "空き",
}
# The device column of the write-trigger view: "Device" & n.
JA.update({"Device%d" % _n: "機器%d" % _n for _n in range(1, 32)})

# The texts given for the keys of section Language, word for word as they
# were given (typos, full-width characters, {Version} and "vbCrLf" for a line
# break included): the language-file value of "Key" & the text the code
# asks with. Kept apart from LANGUAGE on purpose: the check holds the
# shipped JP.TXT to this table, so a slip in either shows.
GIVEN_LANGUAGE = {
    # start screen
    "Caution": "本体のバージョンが確認できないか、{Version}未満のため読み出し機能をご利用出来ません。"
               "間違いないかお手数ですが本体のバージョンを確認して下さい。",
    "NotFileSelect": "ファイルが選択されてません。",
    "KV4SettingFile(*.k4N)": "通常設定ファイル(*.k4N)",
    "KV4SettingFile(*.k4S)": "シンプル設定ファイル(*.k4S)",
    "KV4SettingFile(*.k4C)": "互換設定ファイル(*.k4C)",
    # step titles
    "ModeSelectScr": "モード選択画面",
    "NormalCommonSettingScr": "共通設定画面",
    "NormalDevSettingScr": "機種別設定画面",
    "NormalConfSettingScr": "設定確認画面",
    "SimpleCommonSettingScr": "共通設定画面",
    "SimpleSettingWScr": "W設定画面",
    "SimpleSettingRScr": "R設定画面",
    "SimpleConfSettingScr": "設定確認画面",
    "SendCompleteScr": "送信完了画面",
    "RecvDataScr": "設定読み出し画面",
    # questions
    "ReturnPageInfoMessage": "機種情報を変更するとR/W設定はクリアされますがよろしいですか？",
    "Areyousuretheaddressisaduplicate": "アドレスが重複していますがよろしいですか？",
    "AddressCheck": "アドレスチェック",
    # common settings screens
    "TriggerStartAddress": "占有データ2先頭アドレス",
    "OccuDataStartAddress": "占有データ1先頭アドレス",
    "WriteDataStartAdrCap": "書込データ先頭アドレス",
    "ReadDataStartAdrCap": "読出データ先頭アドレス",
    "WriteTriggerAdrCap": "ライトトリガ先頭アドレス",
    "WriteDataAdrCap": "ライトデータ先頭アドレス",
    "ReadTriggerCaption": "リードトリガー",
    "CompCodeCaption": "完了コード",
    # instrument screen and lists
    "Device": "機器",
    "LocationAddress": "配置アドレス",
    "RegisterPlacementAvailable": "使用可能配置アドレス",
    # confirmation screens
    "Dai": "台",
    "Sec": "秒",
    "ReadWriteTriggerFlag": "書込・読出トリガフラグ",
    "WriteTableStart": "書込テーブル先頭",
    "ReadTableStart": "読出テーブル先頭",
    "WriteDataStart": "書込データ先頭",
    "ReadDataStart": "読出データ先頭",
    "CompatiWriteTriggerStart": "ライトトリガ先頭",
    "CompatiWriteDataStart": "ライトデータ先頭",
    "BeforeConnectCaption": "送信の前にパソコンとの接続を確認して下さい",
    "ConnectCompleted": "接続を確認しました。",
    "RefTriggerTableDetailCaption": "F2vbCrLfトリガテーブル詳細",
    "WriteTriggerDetailCaption": "F2vbCrLfライトトリガ詳細",
    "F2SimpleConfCommon": "F2vbCrLfプロコントリガ詳細",
    "F2SimpleConfRead": "F2vbCrLfリードトリガ詳細",
    "F2SimpleConfWrite": "F2vbCrLf完了コード詳細",
    "CommonConfCaption": "共通確認",
    "ReadConfCaption": "Read確認",
    "WriteConfCaption": "Write確認",
    # register-map views
    "ProConTableFormTitle": "プロコントリガテーブル一覧",
    "NormalModeAreaCaption": "A:通常モード専用エリア",
    "RetryTriggerL": "リトライトリガーL",
    "RetryTriggerH": "リトライトリガーH",
    "Empty": "空き",
    "ProConPatternNo": "パターンNo.",
    "ProConPatternCount": "パターン数",
    "ProConPatternAddress": "パターンテーブル配置アドレス",
    "ReferrenceNo": "リファレンス番号",
    "PatternNo.": "パターンNo.",
    "DataCount": "データ個数",
    "PatternCount": "パターン数",
    "DataAreaAdress": "データエリア相対アドレス",
    "PatternTableAddress": "パターンテーブル配置アドレス",
    "ReadTriggerList": "リードトリガ一覧",
    "ReadTriggerListCaption": "A:リードトリガ",
    "ReserveReg": "予約レジスタ",
    "WriteTrigger": "ライトトリガ",
    "Operattion": "操作",
    "Setting": "設定",
    "WriteTriggerList1": "ライトトリガ完了コード",
    "WriteTriggerList2": "１＝ライト成功　２＝ライト失敗",
    "WriteTriggerList3": "１をセット（書込み）",
    "WriteTriggerList4": "　　",
    "WriteTriggerList5": "ライトトリガでライトするパラメータの",
    "WriteTriggerList6": "リファレンス番号",
    "WriteTriggerList7": "ライトトリガでライトするデータ数",
    "WriteTriggerList8": "最大３２",
    "WriteTriggerList9": "ライトデータ格納レジスタ指定",
    "WriteTriggerList10": "ライトデータエリア先頭からの相対値",
    # the save and export dialogs' title, in Latin letters in Japanese too
    "SaveAs": "SaveAs",
    # loading a setting file
    "FileReading": "設定ファイルを読み込んでいます。",
    "DeviceInfoReading": "機器情報を読み込んでいます。",
    "SimpleInfoReading": "シンプルモード情報を読み込んでいます。",
    "SimpleWriteInfoReading": "シンプルモードWrite情報を読み込んでいます。",
    "SimpleReadInfoReading": "シンプルモードRead情報を読み込んでいます。",
}

# Texts given for other sections: key -> value JP.TXT holds. The generator
# uses these too, where they differ from the control's designed text.
JA_GIVEN = {
    ("Caption", "uscStep4S-0-ShowDetailBtn-0"): "F2",
    ("Caption", "uscStep4S-0-TabStrip1-0-Tab1"): "共通",
    ("Caption", "uscStep4S-0-TabStrip1-0-Tab2"): "R",
    ("Caption", "uscStep4S-0-TabStrip1-0-Tab3"): "W",
    ("Caption", "uscModeSelect-0-Command1-7"): "F7  次へ",
    ("Caption", "uscStep1-0-Command1-7"): "F7 次へ",
    ("Caption", "uscStep1-0-optMenu-0"): "新規に設定する",
    ("Caption", "uscStep1-0-optMenu-1"): "設定ファイルを開く",
    ("Caption", "uscStep1-0-optMenu-2"): "本体から設定内容を読み出す",
    ("Language", "KeyNormalCommonSettingScr"): "共通設定画面",
    ("Language", "KeyNormalDevSettingScr"): "機種別設定画面",
    ("Language", "KeyDai"): "台",
    ("Language", "KeyEmpty"): "空き",
    ("Language", "KeyReferrenceNo"): "リファレンス番号",
    ("Language", "KeyDataCount"): "データ個数",
    ("Language", "KeyPatternCount"): "パターン数",
    ("Language", "KeyDataAreaAdress"): "データエリア相対アドレス",
    ("Language", "KeyPatternTableAddress"): "パターンテーブル配置アドレス",
    ("Language", "KeyProConTableFormTitle"): "プロコントリガテーブル一覧",
    ("Language", "KeyNormalModeAreaCaption"): "A:通常モード専用エリア",
    ("Language", "KeyRetryTriggerL"): "リトライトリガーL",
    ("Language", "KeyRetryTriggerH"): "リトライトリガーH",
    ("Language", "KeyCompatiWriteTriggerStart"): "ライトトリガ先頭",
    ("Language", "KeyCompatiWriteDataStart"): "ライトデータ先頭",
    ("Language", "KeyReadWriteTriggerFlag"): "書込・読出トリガフラグ",
    ("Language", "KeyWriteTableStart"): "書込テーブル先頭",
    ("Language", "KeyReadTableStart"): "読出テーブル先頭",
    ("Language", "KeyWriteDataStart"): "書込データ先頭",
    ("Language", "KeyReadDataStart"): "読出データ先頭",
    ("Header", "uscStep4S-vaSpread1-0-Col1-Row1"): "接続台数",
    ("Header", "uscStep4S-vaSpread1-0-Col1-Row2"): "起動遅延タイマ",
    ("Header", "uscStep4S-vaSpread1-0-Col1-Row3"): "PLC通信エラー内容",
    ("Header", "uscStep4S-vaSpread1-0-Col1-Row4"): "通信カウンタ",
    ("Header", "uscStep4S-vaSpread1-0-Col1-Row5"): "ファームバージョン",
    ("Header", "uscStep4S-vaSpread2-0-Col1-Row1"): "書込・読出トリガフラグ",
    ("Header", "uscStep4S-vaSpread2-0-Col1-Row2"): "書込テーブル先頭",
    ("Header", "uscStep4S-vaSpread2-0-Col1-Row3"): "読出テーブル先頭",
    ("Header", "uscStep4S-vaSpread2-0-Col1-Row4"): "書込データ先頭",
    ("Header", "uscStep4S-vaSpread2-0-Col1-Row5"): "読出データ先頭",
    ("Header", "uscStep4S-vaSpread2-1-Col1-Row1"): "使用配置レジスタ数",
    ("Header", "uscStep4S-vaSpread2-1-Col1-Row2"): "完了コード",
    ("Header", "uscStep4S-vaSpread2-2-Col1-Row1"): "使用配置レジスタ数",
    ("Header", "uscStep4S-vaSpread2-2-Col1-Row2"): "リードトリガー",
    ("Header", "uscStep4S-vaSpread3-0-Col1"): "分類",
    ("Header", "uscStep4S-vaSpread3-0-Col2"): "機種",
    ("Header", "uscStep4S-vaSpread3-0-Col3"): "TYPE",
    ("Header", "uscStep4S-vaSpread3-0-Col4"): "D/W",
    ("Header", "uscStep4S-vaSpread3-0-Col5"): "先頭ｱﾄﾞﾚｽ",
    ("Header", "uscStep4S-vaSpread3-1-Col1"): "機器No./機種",
    ("Header", "uscStep4S-vaSpread3-1-Col2"): "ﾊﾟﾗﾒｰﾀ",
    ("Header", "uscStep4S-vaSpread3-1-Col3"): "ﾘﾌｧﾚﾝｽ",
    ("Header", "uscStep4S-vaSpread3-1-Col4"): "D/W",
    ("Header", "uscStep4S-vaSpread3-1-Col5"): "配置ｱﾄﾞﾚｽ",
    ("Header", "uscStepSimple-vaSpread3-Col1"): "機器No./機種",
    ("Header", "uscStepSimple-vaSpread3-Col2"): "ｶﾃｺﾞﾘ",
    ("Header", "uscStepSimple-vaSpread3-Col3"): "ﾊﾟﾗﾒｰﾀ",
    ("Header", "uscStepSimple-vaSpread3-Col4"): "ﾘﾌｧﾚﾝｽ",
    ("Header", "uscStepSimple-vaSpread3-Col5"): "D/W",
    ("Header", "uscStepSimple-vaSpread3-Col6"): "配置ﾚｼﾞｽﾀ",
    ("Font", "uscSend-0-Label1-0"): "ＭＳ Ｐゴシック",
    ("Font", "uscSend-0-Text1-0"): "ＭＳ ゴシック",
    ("Font", "uscRecv-0-Text1-0"): "ＭＳ ゴシック",
    ("FontCharSet", "uscSend-0-Label1-0"): "128",
}

# The designed texts given for the controls of the screens, the views and
# the copy dialog: [Caption] window-0-control-index (window-control-index
# on the windows that are not step screens) -> text.
_F6, _F7, _F10 = "F6  戻る", "F7  次へ", "F10 終了"
def _screen(screen, rows):
    out = {}
    for ctl, idx, text in rows:
        out[("Caption", "%s-0-%s-%d" % (screen, ctl, idx))] = text
    return out
_CAPTIONS = {}
_CAPTIONS.update(_screen("uscStep1", [("Label1", 0, "これから、コミュニケーション・コントローラKV4Dの初期設定を行います。"),
    ("Description2", 0, "まず最初にパソコンとの接続を確認し、本体のバージョンを確認します。"),
    ("Command2", 0, "F5 接続確認"), ("Version", 0, "KV4Version:"),
    ("optMenu", 0, "新規に設定する"), ("optMenu", 1, "設定ファイルを開く"), ("optMenu", 2, "本体から設定内容を読み出す"),
    ("Command3", 0, "..."), ("Command1", 7, "F7 次へ"), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscModeSelect", [("Option1", 0, "通常モード"), ("Option1", 1, "シンプル R/Wモード"), ("Option1", 2, "互換モード"),
    ("Label2", 0, "必要最小限の定常リードパラメータで構成され、もっとも効率よく通信を行うモード"),
    ("Label2", 1, "読み書きするパラメータを初期設定で登録し、読出についてはトリガ操作、書込についてはレジスタの値を変更するのみの、シンプルなモード"),
    ("Label2", 2, "旧形から更新の際、ラダープログラムの変更無く更新が可能なモード"),
    ("Label1", 0, "使用するモードを選択して下さい。"), ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStep2", [("Frame1", 0, "PLC種類"), ("Option1", 0, "三菱"), ("Option1", 1, "オムロン"), ("Option1", 2, "キーエンス"),
    ("fTrig", 0, "@トリガレジスタ"), ("fData", 0, "*データレジスタ"), ("fAll", 0, "レジスタ種類"),
    ("Label1", 0, "※Wレジスタは、16進数で入力して下さい。"), ("Option2", 0, "する"), ("Option2", 1, "しない"),
    ("Label2", 9, "プログラム調節計のプログラムを設定する。"), ("Label2", 10, "（シンプルWのリトライトリガを使用する）"),
    ("Label2", 0, "機器台数"), ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStep3", [("Text1", 0, "バージョン"), ("Text1", 1, "起動遅延タイマ"), ("Command4", 0, "再計算"),
    ("Command2", 0, "配置アドレス 一括計算"), ("Command3", 0, "機器コピー"), ("waiting", 0, "保存中・・・"),
    ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStep4", [("Label2", 0, "送信の前にパソコンとの接続を確認して下さい"), ("Command2", 0, "F5 接続確認"),
    ("Command4", 0, "再計算"), ("cmdFunction", 2, "F2 参照トリガー・テーブル詳細"), ("Command1", 1, "F1 送信"),
    ("Command1", 3, "F3  Export"), ("Command1", 6, _F6), ("Command1", 8, "F8  保存"), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStep2S", [("Frame5", 0, "PLC種類"), ("PLC", 0, "三菱"), ("PLC", 1, "オムロン"), ("PLC", 2, "キーエンス"),
    ("fTrig", 0, "@トリガレジスタ"), ("fData", 0, "*データレジスタ"), ("Label1", 0, "※Wレジスタは、16進数で入力して下さい。"),
    ("Option1", 0, "する"), ("Option1", 1, "しない"), ("Label2", 8, "プログラム調節計のプログラムを設定する。"),
    ("Label2", 2, "（シンプルWのリトライトリガは常時使用）"), ("Label2", 0, "機器台数"),
    ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStepSimple", [("Frame2", 0, "使用配置レジスタ数"), ("Option1", 0, "無"), ("Option1", 1, "有"),
    ("Label3", 1, "～"), ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscStep4S", [("Command1", 1, "F1 送信"), ("Command1", 3, "F3  Export"), ("Command1", 6, _F6),
    ("Command1", 8, "F8  保存"), ("Command1", 10, _F10), ("Command2", 0, "F5 接続確認"),
    ("Label2", 0, "送信の前にパソコンとの接続を確認して下さい"), ("ShowDetailBtn", 0, "F2")]))
_CAPTIONS.update(_screen("uscSend", [("Command1", 6, _F6), ("Command1", 7, "F7  再送信"), ("Command1", 10, _F10)]))
_CAPTIONS.update(_screen("uscRecv", [("Command1", 1, "F1  再受信"), ("Command1", 6, _F6), ("Command1", 7, _F7), ("Command1", 10, _F10)]))
def _window(name, caption, rows):
    out = {("Caption", name): caption} if caption is not None else {}
    for ctl, idx, text in rows:
        out[("Caption", "%s-%s-%d" % (name, ctl, idx))] = text
    return out
_CAPTIONS.update(_window("frmCopy", "データのコピー", [("Frame2", 0, "コピー元"), ("Frame1", 0, "コピー先"),
    ("Label2", 0, "1,3,6のように番号をカンマで区切って指定するか、4-8のように範囲を指定して下さい。"),
    ("Command1", 0, "コピー"), ("Command1", 1, "キャンセル")]))
_CAPTIONS.update(_window("frmTrigger", "参照", [("Label1", 0, "書込・読出トリガフラグ一覧"),
    ("Label2", 0, "A:トリガ操作テーブル：ビットに1セットでトリガON"), ("Label3", 0, "B:プロコンパターンテーブル：ビットに1セットでトリガON"),
    ("Label5", 0, "D:完了テーブル： 1=正常"), ("Command1", 7, "F7  次へ"), ("Command1", 10, "F10 閉じる")]))
_CAPTIONS.update(_window("frmTable", "参照", [("Label1", 0, "書込読出テーブル一覧"), ("Command1", 10, "F10 閉じる"), ("Command1", 6, "F6  戻る")]))
_CAPTIONS.update(_window("frmAddresConf", "確認", [("Label1", 0, "完了コード一覧"), ("Label2", 0, "A:完了コード"), ("Command1", 10, "F10 閉じる")]))
_CAPTIONS.update(_window("frmWriteTrigger", "参照", [("Label1", 0, "ライトトリガ一覧"), ("Command1", 10, "F10 閉じる")]))
_CAPTIONS[("Text", "frmTrigger-Text1")] = "レジスタのビット内容（ビット＝機器番号）"
_CAPTIONS[("Text", "frmAddresConf-Text1")] = "レジスタのビット内容（ビット＝機器番号）"
for _grid, _rows in (("vaSpread1", ["接続台数", "起動遅延タイマ", "PLC通信エラー内容", "通信カウンタ", "ファームバージョン"]),
                     ("vaSpread2", ["書込・読出トリガフラグ", "書込テーブル先頭", "読出テーブル先頭", "書込データ先頭",
                                    "読出データ先頭"])):
    for _r, _text in enumerate(_rows, 1):
        _CAPTIONS[("Header", "uscStep4-%s-Col1-Row%d" % (_grid, _r))] = _text
for _c, _text in enumerate(["機器", "分類", "機種", "TYPE", "D/W", "先頭ｱﾄﾞﾚｽ"], 1):
    _CAPTIONS[("Header", "uscStep4-vaSpread3-Col%d" % _c)] = _text
# The progress window's two lines are filled at run time.
_CAPTIONS[("Caption", "frmProgress-Title-0")] = ""
_CAPTIONS[("Caption", "frmProgress-SubTitle-0")] = ""
JA_GIVEN.update(_CAPTIONS)

JA_FONT = "ＭＳ Ｐゴシック"
JA_FIXED_FONT = "ＭＳ ゴシック"
FIXED = {"uscSend-0-Text1-0", "uscRecv-0-Text1-0"}


class TableError(Exception):
    pass


def has_japanese(text):
    return any(ord(c) > 0x7F for c in text)


def english_words(text):
    return re.search(r"[A-Za-z]{3,}", text) is not None


def read_keys():
    rows = []
    with open(KEYS, encoding="utf-8", newline="\n") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            parts = line.split("\t")
            if len(parts) != 3 or parts[0] not in SECTIONS:
                raise TableError("%s:%d: not 'section TAB key TAB designed text'" % (KEYS, n))
            rows.append(tuple(parts))
    return rows


def values(section, key, designed):
    """(Japanese, English) of one key."""
    if section == "Language":
        text = designed
        if text not in LANGUAGE:
            raise TableError("Language key %s has no texts in the tables" % key)
        ja, en = LANGUAGE[text]
        return ja, designed if en is None else en
    if section == "Font":
        return (JA_FIXED_FONT if key in FIXED else JA_FONT), designed
    if section == "FontCharSet":
        return "128", "0"
    if section == "FontSize":
        return designed, designed
    if (section, key) in JA_GIVEN and section not in ("Font", "FontCharSet"):
        # The text given for the key, where it differs from the text the
        # control starts with; it stands for both languages where it is no
        # Japanese.
        designed = JA_GIVEN[(section, key)]
    if has_japanese(designed):
        if designed not in EN:
            raise TableError("[%s] %s: no English for %r" % (section, key, designed))
        return designed, EN[designed]
    return JA.get(designed, designed), designed


def encode(rows, lang):
    by_section = {}
    for section, key, designed in rows:
        ja, en = values(section, key, designed)
        by_section.setdefault(section, []).append((key, ja if lang == "ja" else en))
    lines = []
    for section in SECTIONS:
        if section not in by_section:
            continue
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % kv for kv in by_section[section])
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def language_key(text):
    return "Key" + text.replace(" ", "_")


def generate():
    rows = read_keys()
    # A given key the program does not ask for today is shipped all the same.
    have = {(s, k) for s, k, _ in rows}
    rows += [("Language", language_key(t), t) for t in GIVEN_LANGUAGE if ("Language", language_key(t)) not in have]
    return {FILES[lang]: encode(rows, lang) for lang in FILES}, rows


def parse(content):
    """{(section, key): value} of a language file's bytes."""
    out, section = {}, None
    for line in content.decode("cp932").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line and section:
            k, v = line.split("=", 1)
            out.setdefault((section, k), v)
    return out


def given():
    """{(section, key): text} of every given text."""
    out = {("Language", language_key(t)): v for t, v in GIVEN_LANGUAGE.items()}
    out.update({k: v for k, v in JA_GIVEN.items() if k[0] not in ("Font", "FontCharSet")})
    return out


def given_problems(ja_bytes, en_bytes):
    """What the shipped files get wrong against the given texts."""
    problems = []
    ja, en = parse(ja_bytes), parse(en_bytes)
    for (s, k), want in sorted(given().items()):
        if (s, k) not in ja:
            problems.append("JP.TXT lacks [%s] %s (given: %r)" % (s, k, want))
        elif ja[(s, k)] != want:
            problems.append("JP.TXT [%s] %s is %r, not the given %r" % (s, k, ja[(s, k)], want))
        if (s, k) not in en:
            problems.append("en.txt lacks [%s] %s" % (s, k))
        elif want.count("vbCrLf") != en[(s, k)].count("vbCrLf") or ("{Version}" in want) != ("{Version}" in en[(s, k)]):
            problems.append("en.txt [%s] %s breaks its lines or fills its version unlike the given %r" % (s, k, want))
    return problems


def rule_problems(rows):
    problems = []
    got = {(s, k): values(s, k, d) for s, k, d in rows}
    for (s, k), (ja, en) in got.items():
        if s in ("Language", "Caption", "Text", "ToolTipText", "Header", "SpreadHeader"):
            # A text of English words in JP.TXT is one whose Japanese is
            # missing; the few names kept in Latin letters are listed.
            if english_words(ja) and not has_japanese(ja) and ja not in KEPT_LATIN:
                problems.append("JP.TXT [%s] %s is still English: %r" % (s, k, ja))
        if has_japanese(en):
            problems.append("en.txt [%s] %s holds Japanese: %r" % (s, k, en))
        for v in (ja, en):
            if "\r" in v or "\n" in v:
                problems.append("[%s] %s holds a line break" % (s, k))
    return problems


# Names and marks shown in Latin letters in Japanese too.
KEPT_LATIN = {"SaveAs", "COM1 (/dev/ttyS0)", "Tarnix", "KV4 Configuration Tool", "Version 1.00.0000", "KV4Version:", "F3  Export", "TYPE", "No.", "OK"}


def harvest(folder):
    rows, seen = [], set()
    old = read_keys() if os.path.exists(KEYS) else []
    for name in FILES.values():
        section = None
        with open(os.path.join(folder, name), encoding="cp932", newline="") as f:
            for line in f.read().split("\r\n"):
                if line.startswith("[") and line.endswith("]"):
                    section = line[1:-1]
                elif "=" in line and section:
                    k, v = line.split("=", 1)
                    if (section, k) not in seen:
                        seen.add((section, k))
                        rows.append((section, k, v))
    # Keys only the code's error paths ask for stay.
    rows += [r for r in old if (r[0], r[1]) not in seen]
    os.makedirs(os.path.dirname(KEYS), exist_ok=True)
    with open(KEYS, "w", encoding="utf-8", newline="\n") as f:
        for r in rows:
            f.write("\t".join(r) + "\n")
    print("%d keys in %s" % (len(rows), KEYS))


def main(argv):
    if len(argv) == 2 and argv[0] == "--harvest":
        harvest(argv[1])
        return 0
    try:
        files, rows = generate()
    except (TableError, UnicodeEncodeError) as e:
        print("make-lang-files: %s" % e, file=sys.stderr)
        return 1
    if argv == ["--check"]:
        problems = rule_problems(rows)
        shipped = {}
        for name, content in files.items():
            path = os.path.join(OUT, name)
            try:
                with open(path, "rb") as f:
                    shipped[name] = f.read()
                if shipped[name] != content:
                    problems.append("%s differs from what the tables give (run the script)" % path)
            except OSError:
                problems.append("%s is missing (run the script)" % path)
        if len(shipped) == len(FILES):
            problems += given_problems(shipped[FILES["ja"]], shipped[FILES["en"]])
        problems += given_problems(files[FILES["ja"]], files[FILES["en"]])
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    if argv:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(OUT, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(content)
    print("wrote %s" % ", ".join(sorted(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
