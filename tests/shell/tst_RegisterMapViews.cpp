// The four register-map views read back through their grids: every cell's
// text and colour against tables built here from the register layouts, for
// several device counts and both trigger-register kinds; their keys and
// page flips; the modeless completion-code view that disables its owner;
// and the main window opening them.
#include "StepScreenFixtures.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "shell/GridBorders.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/frmAddresConf.h"
#include "shell/frmMain.h"
#include "shell/frmTable.h"
#include "shell/frmTrigger.h"
#include "shell/frmWriteTrigger.h"
#include "shell/mdlMain.h"
#include "platform/Twips.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

// The Japanese texts of the shipped language file for the keys the views
// ask for by code.
const std::map<QString, QString> kJapanese = {
    {"ProConTableFormTitle", "プロコントリガテーブル一覧"},
    {"NormalModeAreaCaption", "A:通常モード専用エリア"},
    {"RetryTriggerL", "リトライトリガーL"},
    {"RetryTriggerH", "リトライトリガーH"},
    {"Empty", "空き"},
    {"ReadTriggerList", "リードトリガ一覧"},
    {"ReadTriggerListCaption", "A:リードトリガ"},
    {"ProConPatternNo", "パターンNo."},
    {"ProConPatternCount", "パターン数"},
    {"ProConPatternAddress", "パターンテーブル配置アドレス"},
    {"ReferrenceNo", "リファレンス番号"},
    {"PatternNo.", "パターンNo."},
    {"DataCount", "データ個数"},
    {"PatternCount", "パターン数"},
    {"DataAreaAdress", "データエリア相対アドレス"},
    {"PatternTableAddress", "パターンテーブル配置アドレス"},
    {"ReserveReg", "予約レジスタ"},
    {"Device", "機器"},
    {"WriteTrigger", "ライトトリガ"},
    {"Operattion", "操作"},
    {"Setting", "設定"},
    {"WriteTriggerList1", "ライトトリガ完了コード"},
    {"WriteTriggerList2", "１＝ライト成功　２＝ライト失敗"},
    {"WriteTriggerList3", "１をセット（書込み）"},
    {"WriteTriggerList4", "　　"},
    {"WriteTriggerList5", "ライトトリガでライトするパラメータの"},
    {"WriteTriggerList6", "リファレンス番号"},
    {"WriteTriggerList7", "ライトトリガでライトするデータ数"},
    {"WriteTriggerList8", "最大３２"},
    {"WriteTriggerList9", "ライトデータ格納レジスタ指定"},
    {"WriteTriggerList10", "ライトデータエリア先頭からの相対値"},
};
QString jp(const char *key) { return kJapanese.at(QString::fromLatin1(key)); }

// A register as the views must name it: "D" and decimal, or "W" and
// upper-case hexadecimal.
QString reg(int kind, int address)
{
    return kind == 1 ? "W" + QString::number(address, 16).toUpper() : "D" + QString::number(address);
}

// What a grid must hold: text and back colour of every cell (an invalid
// colour for the grid's own).
struct Cell {
    QString text;
    QColor color;
};
using Expected = std::map<std::pair<int, int>, Cell>; // (col, row)

void compareGrid(const SpreadGrid &g, int cols, int rows, const Expected &want)
{
    QCOMPARE(g.MaxCols(), cols);
    QCOMPARE(g.MaxRows(), rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const auto it = want.find({c, r});
            const Cell cell = it == want.end() ? Cell{} : it->second;
            if (g.text(c, r) != cell.text || g.backColor(c, r) != cell.color)
                QFAIL(qPrintable(QString("cell (%1, %2): \"%3\" %4, want \"%5\" %6")
                                     .arg(c)
                                     .arg(r)
                                     .arg(g.text(c, r), g.backColor(c, r).name(), cell.text,
                                          cell.color.isValid() ? cell.color.name() : "none")));
        }
}

// The bit rows of a register pair from row `row`: device numbers over bit
// values, bit b in column 19 - b; the L register's bit b stands for device
// b (bit 0 for none), the H register's for device 16 + b.
void expectBitPair(Expected &e, int row, int devices)
{
    for (int b = 15; b >= 0; --b) {
        const int c = 19 - b;
        if (b == 0) {
            e[{c, row}] = {"-", {}};
            e[{c, row + 1}] = {"0", kGrey};
        } else {
            const bool on = b <= devices;
            e[{c, row}] = {QString::number(b), {}};
            e[{c, row + 1}] = {on ? "1" : "0", on ? kWhite : kGrey};
        }
        const int h = 16 + b;
        const bool on = h <= devices;
        e[{c, row + 2}] = {QString::number(h), {}};
        e[{c, row + 3}] = {on ? "1" : "0", on ? kWhite : kGrey};
    }
}

const QList<int> kCounts = {0, 1, 5, 16, 31};

// The rows every grid table runs through: the device counts, both
// trigger-register kinds, and the view's flag (named `flag`, rows named
// after its two values).
void addCountsKindsAnd(const char *flag, const char *whenTrue, const char *whenFalse)
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>(flag);
    for (int n : kCounts)
        for (int kind : {0, 1})
            for (bool on : {false, true})
                QTest::addRow("%d devices, kind %d, %s", n, kind, on ? whenTrue : whenFalse) << n << kind << on;
}

} // namespace

class RegisterMapViewsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> home;
    clsCommonData data;
    FakeOwner owner;
    std::unique_ptr<QWidget> ownerWindow;

    void writeLanguage(const QString &section, const QString &key, const QString &value)
    {
        clsINI ini;
        gLib().openLangFile(ini);
        QVERIFY(ini.putIniData(section, key, value));
    }

private slots:
    void init()
    {
        home = std::make_unique<TempHome>();
        resetGlobals();
        gLib().Initialize();
        for (const auto &[key, value] : kJapanese)
            writeLanguage("Language", "Key" + key, value);
        ownerWindow = std::make_unique<QWidget>();
        owner = FakeOwner();
        owner.window = ownerWindow.get();
    }
    void cleanup()
    {
        ownerWindow.reset();
        resetGlobals();
        gLib().Initialize();
        home.reset();
    }

    void triggerList_data();
    void triggerList();
    void triggerAreaCFollowsTheVersion_data();
    void triggerAreaCFollowsTheVersion();
    void triggerLanguageFileAndModeTexts();
    void tableList_data();
    void tableList();
    void completionCodes_data();
    void completionCodes();
    void writeTriggers_data();
    void writeTriggers();

    void gridLines_data();
    void gridLines();

    void buttonsAndPageBox_data();
    void buttonsAndPageBox();
    void headerStripFollowsTheColumns();

    void functionKeys_data();
    void functionKeys();
    void completionViewReleasesTheOwner_data();
    void completionViewReleasesTheOwner();
    void mainWindowFlipsPagesWithoutNesting();
    void mainWindowOpensTheViewOfTheMode();
};

// ---- frmTrigger ----------------------------------------------------------------------

void RegisterMapViewsTest::triggerList_data() { addCountsKindsAnd("simple", "Simple", "Normal"); }

void RegisterMapViewsTest::triggerList()
{
    QFETCH(int, devices);
    QFETCH(int, kind);
    QFETCH(bool, simple);
    gTrigRegKind = kind;
    // Version 1.15 under the minimum 2.0: area C is shown in Normal mode.
    frmTrigger view(&owner, data, devices, 200, simple, 1.15f);

    static const char *const items[] = {
        "書込トリガL", "（機器１～１５）", "書込トリガH", "（機器１６～３１）", "読出トリガL", "（機器１～１５）",
        "読出トリガH", "（機器１６～３１）", "書込トリガL", "（機器１～１５）", "書込トリガH", "（機器１６～３１）",
        "読出トリガL", "（機器１～１５）", "読出トリガH", "（機器１６～３１）", "読書共通", "（機器１～１５）",
        "読書共通", "（機器１６～３１）", "書込完了L", "（機器１～１５）", "書込完了H", "（機器１６～３１）",
        "読出完了L", "（機器１～１５）", "読出完了H", "（機器１６～３１）"};
    Expected e;
    for (int r = 1; r <= 28; ++r) {
        e[{2, r}] = {QString::fromUtf8(items[r - 1]), {}};
        if (r % 2 == 1)
            e[{3, r}] = {reg(kind, 200 + (r - 1) / 2), {}};
    }
    for (int pair = 0; pair < 7; ++pair)
        expectBitPair(e, 4 * pair + 1, devices);
    if (simple) {
        e[{2, 1}].text = jp("RetryTriggerL");
        e[{2, 3}].text = jp("RetryTriggerH");
        // Area B's first half is unused: grey, no bits, "空き" on its
        // first rows; the addresses stay.
        for (int r = 5; r <= 8; ++r)
            for (int c = 2; c <= 19; ++c) {
                Cell &cell = e[{c, r}];
                if (c == 2)
                    cell.text = r % 2 == 1 ? jp("Empty") : QString();
                else if (c > 3)
                    cell.text.clear();
                cell.color = kGrey;
            }
    }
    compareGrid(*view.grid(), 19, 28, e);
    QCOMPARE(view.grid()->text(2, 0), "項目");
    QCOMPARE(view.grid()->text(3, 0), "レジスタ");
    QCOMPARE(view.pageBox()->text(), "1/2");
    QCOMPARE(view.Label1->text(), simple ? jp("ProConTableFormTitle") : "書込・読出トリガフラグ一覧");
    QCOMPARE(view.Label2->text(), simple ? jp("NormalModeAreaCaption") : "A:トリガ操作テーブル：ビットに1セットでトリガON");
    // The model series carry names of our own, one per code.
    QVERIFY(view.Label4->text().startsWith("C:プロコン機種：0=" + frmTrigger::seriesName(0)));
    QVERIFY(view.Label4->text().contains("1=" + frmTrigger::seriesName(1)));
    QCOMPARE(view.size(), QSize(700, 400));
}

void RegisterMapViewsTest::triggerAreaCFollowsTheVersion_data()
{
    QTest::addColumn<float>("version");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no version known") << 0.0f << 2.0f << false << false;
    QTest::newRow("older device") << 1.15f << 2.0f << false << true;
    QTest::newRow("at the minimum") << 2.0f << 2.0f << false << false;
    // Float against float: 2.1 must equal the minimum 2.1.
    QTest::newRow("at a raised minimum") << 2.1f << 2.1f << false << false;
    QTest::newRow("above") << 3.0f << 2.0f << false << false;
    QTest::newRow("Simple R/W, new device") << 2.0f << 2.0f << true << true;
    QTest::newRow("Simple R/W, no version") << 0.0f << 2.0f << true << true;
}

void RegisterMapViewsTest::triggerAreaCFollowsTheVersion()
{
    QFETCH(float, version);
    QFETCH(float, minimum);
    QFETCH(bool, simple);
    QFETCH(bool, shown);
    gMinVersion = minimum;
    frmTrigger view(&owner, data, 31, 200, simple, version);
    const SpreadGrid &g = *view.grid();
    for (int r = 17; r <= 20; ++r) {
        QCOMPARE(g.text(3, r), r % 2 == 1 ? reg(0, 200 + (r - 1) / 2) : QString());
        QCOMPARE(g.backColor(3, r), shown ? QColor() : kGrey);
        QCOMPARE(g.text(4, r), shown ? (r == 17 ? "15" : r == 19 ? "31" : "1") : QString());
        // Bit 0 of the L register stands for no device: grey in any case.
        QCOMPARE(g.backColor(19, r), shown ? (r % 2 == 1 ? QColor() : r == 18 ? kGrey : kWhite) : kGrey);
    }
    QCOMPARE(g.text(2, 17), shown ? "読書共通" : jp("Empty"));
    QCOMPARE(g.text(2, 18), shown ? "（機器１～１５）" : QString());
    QCOMPARE(g.text(2, 19), shown ? "読書共通" : jp("Empty"));
    QCOMPARE(view.Label4->text() == "C:", !shown);
}

void RegisterMapViewsTest::triggerLanguageFileAndModeTexts()
{
    // An empty language file learns the strip's key and every row of the
    // item column, with the designed texts.
    {
        frmTrigger view(&owner, data, 5, 200);
    }
    clsINI ini;
    gLib().openLangFile(ini);
    QCOMPARE(ini.getIniData("Text", "frmTrigger-Text1", "", true), "レジスタのビット内容（ビット＝機器番号）");
    QCOMPARE(ini.getIniData("SpreadHeader", "frmTrigger-sprTrigger-Col2-Row0", "", true), "項目");
    QCOMPARE(ini.getIniData("SpreadHeader", "frmTrigger-sprTrigger-Col2-Row27", "", true), "読出完了H");
    QCOMPARE(ini.getIniData("SpreadHeader", "frmTrigger-sprTrigger-Col2-Row28", "", true), "（機器１６～３１）");
    QCOMPARE(ini.getIniData("Caption", "frmTrigger-Command1-7", "", true), "F7  次へ");

    // Values in the file replace the designed texts; the mode's own texts
    // come after the file and win.
    writeLanguage("Text", "frmTrigger-Text1", "Bits of the register");
    writeLanguage("SpreadHeader", "frmTrigger-sprTrigger-Col2-Row1", "Write trigger L");
    writeLanguage("SpreadHeader", "frmTrigger-sprTrigger-Col2-Row9", "Pattern write L");
    writeLanguage("Caption", "frmTrigger-Label1-0", "Trigger flags");
    {
        frmTrigger view(&owner, data, 5, 200, false);
        QCOMPARE(view.Text1->text(), "Bits of the register");
        QCOMPARE(view.grid()->text(2, 1), "Write trigger L");
        QCOMPARE(view.grid()->text(2, 9), "Pattern write L");
        QCOMPARE(view.Label1->text(), "Trigger flags");
    }
    {
        frmTrigger view(&owner, data, 5, 200, true);
        QCOMPARE(view.grid()->text(2, 1), jp("RetryTriggerL"));
        QCOMPARE(view.grid()->text(2, 9), "Pattern write L");
        QCOMPARE(view.Label1->text(), jp("ProConTableFormTitle"));
    }
}

// ---- frmTable ------------------------------------------------------------------------------

void RegisterMapViewsTest::tableList_data()
{
    addCountsKindsAnd("simple", "Simple", "Normal");    // A count from a damaged file makes no grid beyond 31 devices.
    QTest::newRow("negative count") << -4 << 0 << false;
    QTest::newRow("count 1000") << 1000 << 0 << true;
}

void RegisterMapViewsTest::tableList()
{
    QFETCH(int, devices);
    QFETCH(int, kind);
    QFETCH(bool, simple);
    gTrigRegKind = kind;
    frmTable view(&owner, data, true, devices, 200, simple);
    const int n = qBound(0, devices, 31);
    const int k = simple ? 3 : 6;
    const QStringList items = simple ? QStringList{jp("ProConPatternNo"), jp("ProConPatternCount"),
                                                   jp("ProConPatternAddress")}
                                     : QStringList{jp("ReferrenceNo"), jp("PatternNo."), jp("DataCount"),
                                                   jp("PatternCount"), jp("DataAreaAdress"),
                                                   jp("PatternTableAddress")};
    Expected e;
    for (int d = 1; d <= n; ++d) {
        const int s = (d - 1) * k + 1;
        e[{1, s}] = {QString::number(d), {}};
        for (int i = 0; i < k; ++i) {
            e[{2, s + i}] = {items[i], {}};
            // Three words per device and table; in Normal mode each word
            // stands on the first of its two rows.
            if (simple || i % 2 == 0) {
                const int word = 3 * (d - 1) + (simple ? i : i / 2);
                e[{3, s + i}] = {reg(kind, 220 + word), {}};
                e[{4, s + i}] = {reg(kind, 320 + word), {}};
            }
        }
    }
    compareGrid(*view.grid(), 4, n * k, e);
    if (n == 31) {
        // The tables end at trigger address + 112 and + 212.
        QCOMPARE(view.grid()->text(3, simple ? 93 : 185), reg(kind, 312));
        QCOMPARE(view.grid()->text(4, simple ? 93 : 185), reg(kind, 412));
    }
    QCOMPARE(view.grid()->text(1, 0), "機器");
    QCOMPARE(view.grid()->text(3, 0), "書込テーブルレジスタ一覧");
    QCOMPARE(view.grid()->text(4, 0), "読出テーブルレジスタ一覧");
    QCOMPARE(view.pageBox()->text(), "2/2");
    QCOMPARE(view.Label1->text(), simple ? jp("ProConTableFormTitle") : "書込読出テーブル一覧");
}

// ---- frmAddresConf --------------------------------------------------------------------------

void RegisterMapViewsTest::completionCodes_data() { addCountsKindsAnd("compCode", "completion", "read trigger"); }

void RegisterMapViewsTest::completionCodes()
{
    QFETCH(int, devices);
    QFETCH(int, kind);
    QFETCH(bool, compCode);
    gTrigRegKind = kind;
    frmAddresConf view(&owner, data, devices, 800, compCode);
    Expected e;
    e[{2, 1}] = {"機器01～15", {}};
    e[{2, 2}] = {"(1:完了)", {}};
    e[{2, 3}] = {"機器16～31", {}};
    e[{2, 4}] = {"(1:完了)", {}};
    e[{3, 1}] = {reg(kind, 800), {}};
    e[{3, 3}] = {reg(kind, 801), {}};
    expectBitPair(e, 1, devices);
    compareGrid(*view.grid(), 19, 4, e);
    QCOMPARE(view.grid()->text(1, 0), "ｺｰﾄﾞ");
    QCOMPARE(view.Label1->text(), compCode ? "完了コード一覧" : jp("ReadTriggerList"));
    QCOMPARE(view.Label2->text(), compCode ? "A:完了コード" : jp("ReadTriggerListCaption"));
    QCOMPARE(view.Text1->text(), "レジスタのビット内容（ビット＝機器番号）");
    QCOMPARE(view.windowTitle(), "確認");
    QVERIFY(!view.pageBox());
}

// ---- frmWriteTrigger -------------------------------------------------------------------------

void RegisterMapViewsTest::writeTriggers_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("kind");
    for (int n : kCounts)
        for (int kind : {0, 1})
            QTest::addRow("%d devices, kind %d", n, kind) << n << kind;
    QTest::newRow("negative count") << -1 << 0;
}

void RegisterMapViewsTest::writeTriggers()
{
    QFETCH(int, devices);
    QFETCH(int, kind);
    gTrigRegKind = kind;
    frmWriteTrigger view(&owner, data, devices, 200);
    const int n = qMax(0, devices);
    const QColor grayText = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    Expected e;
    e[{1, 1}] = {reg(kind, 200), grayText};
    e[{2, 1}] = {jp("Empty"), grayText};
    e[{3, 1}] = {jp("Empty"), grayText};
    e[{4, 1}] = {jp("ReserveReg"), grayText};
    e[{1, 2}] = {reg(kind, 201), grayText};
    e[{2, 2}] = {"", grayText};
    e[{3, 2}] = {jp("Empty"), grayText};
    e[{4, 2}] = {jp("ReserveReg"), grayText};
    for (int d = 1; d <= n; ++d) {
        const int r0 = 10 * (d - 1) + 3;
        for (int m = 0; m < 5; ++m)
            e[{1, r0 + 2 * m}] = {reg(kind, 202 + 5 * (d - 1) + m), {}};
        e[{2, r0}] = {jp("Device") + QString::number(d), {}};
        e[{3, r0}] = {jp("WriteTrigger"), {}};
        e[{3, r0 + 1}] = {jp("Operattion"), {}};
        e[{3, r0 + 4}] = {jp("WriteTrigger"), {}};
        e[{3, r0 + 5}] = {jp("Setting"), {}};
        for (int k = 1; k <= 10; ++k)
            e[{4, r0 + k - 1}] = {kJapanese.at("WriteTriggerList" + QString::number(k)), {}};
    }
    compareGrid(*view.grid(), 4, 10 * n + 2, e);
    if (n == 31) {
        QCOMPARE(view.grid()->text(1, 311), reg(kind, 356)); // the last register: start + 156
        // The language file has learnt a key for every row, 0 to 312.
        clsINI ini;
        gLib().openLangFile(ini);
        QStringList lines;
        ini.enumSectionString("SpreadHeader", lines);
        QCOMPARE(lines.filter(QRegularExpression("^frmWriteTrigger-sprTrigger-Col2-Row\\d+=")).size(), 313);
        QVERIFY(lines.contains("frmWriteTrigger-sprTrigger-Col2-Row3=" + jp("Device") + "1"));
        QVERIFY(lines.contains("frmWriteTrigger-sprTrigger-Col2-Row312="));
    }
    QCOMPARE(view.Label1->text(), "ライトトリガ一覧");
}

// ---- lines -------------------------------------------------------------------------------------

namespace {

std::unique_ptr<RegisterMapView> makeView(const QString &view, StepOwner *owner, const clsCommonData &data, int devices,
                                          bool simple)
{
    if (view == "trigger")
        return std::make_unique<frmTrigger>(owner, data, devices, 200, simple);
    if (view == "table")
        return std::make_unique<frmTable>(owner, data, true, devices, 200, simple);
    if (view == "completion")
        return std::make_unique<frmAddresConf>(owner, data, devices, 800, true);
    return std::make_unique<frmWriteTrigger>(owner, data, devices, 200);
}

} // namespace

void RegisterMapViewsTest::gridLines_data()
{
    using B = GridBorders;
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("edges");
    // The block's corner, a register's second row, a bit column's cell
    // with the dotted line between a register's rows, the end of area A,
    // the block's last row.
    QTest::newRow("trigger (1,1)") << "trigger" << 1 << 1 << (B::Left | B::Top | B::DottedBottom);
    QTest::newRow("trigger (2,2)") << "trigger" << 2 << 2 << int(B::Bottom);
    QTest::newRow("trigger (3,5)") << "trigger" << 3 << 5 << (B::Left | B::Top | B::Right | B::DottedBottom);
    QTest::newRow("trigger (19,8)") << "trigger" << 19 << 8 << (B::Right | B::Bottom);
    QTest::newRow("trigger (19,9)") << "trigger" << 19 << 9 << (B::Right | B::Top | B::DottedBottom);
    QTest::newRow("trigger (10,28)") << "trigger" << 10 << 28 << (B::Left | B::Right | B::Bottom);
    QTest::newRow("completion (1,1)") << "completion" << 1 << 1 << (B::Left | B::Top);
    QTest::newRow("completion (1,2)") << "completion" << 1 << 2 << int(B::Left);
    QTest::newRow("completion (2,2)") << "completion" << 2 << 2 << (B::Left | B::Bottom);
    QTest::newRow("completion (4,1)") << "completion" << 4 << 1 << (B::Left | B::Top | B::Right | B::DottedBottom);
    QTest::newRow("completion (19,4)") << "completion" << 19 << 4 << (B::Right | B::Bottom);
    // Normal mode, two devices: registers on pairs of rows, the write
    // column apart, each device's block.
    QTest::newRow("table (3,1)") << "table" << 3 << 1 << (B::Left | B::Top | B::Right);
    QTest::newRow("table (3,2)") << "table" << 3 << 2 << (B::Left | B::Right | B::Bottom);
    QTest::newRow("table (4,12)") << "table" << 4 << 12 << (B::Right | B::Bottom);
    QTest::newRow("table (2,4)") << "table" << 2 << 4 << (B::Left | B::Top | B::Right | B::Bottom);
    QTest::newRow("table (1,6)") << "table" << 1 << 6 << (B::Left | B::Bottom);
    QTest::newRow("table (1,7)") << "table" << 1 << 7 << (B::Left | B::Top);
    QTest::newRow("write (1,3)") << "write" << 1 << 3 << (B::Left | B::Top | B::Right);
    QTest::newRow("write (2,5)") << "write" << 2 << 5 << 0;
    QTest::newRow("write (3,6)") << "write" << 3 << 6 << (B::Left | B::Right | B::Bottom);
    QTest::newRow("write (4,22)") << "write" << 4 << 22 << (B::Left | B::Right | B::Bottom);
    QTest::newRow("write (2,13)") << "write" << 2 << 13 << int(B::Top);
}

void RegisterMapViewsTest::gridLines()
{
    QFETCH(QString, view);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, edges);
    auto v = makeView(view, &owner, data, 2, false);
    QCOMPARE(GridBorders::edges(*v->grid(), col, row), edges);
}

// ---- geometry ------------------------------------------------------------------------------------

void RegisterMapViewsTest::buttonsAndPageBox_data()
{
    // Lefts in twips for the inner area 10500 x 6000 twips (700 x 400
    // pixels); every button and the page box 1200 x 400 at top 5500.
    QTest::addColumn<QString>("view");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("pageLeft"); // -1: no page box
    QTest::newRow("trigger") << "trigger" << QList<int>{7, 10} << QList<int>{6600, 7900} << 9200;
    QTest::newRow("table") << "table" << QList<int>{6, 10} << QList<int>{5300, 7900} << 9200;
    QTest::newRow("completion") << "completion" << QList<int>{10} << QList<int>{9200} << -1;
    QTest::newRow("write") << "write" << QList<int>{10} << QList<int>{9200} << -1;
}

void RegisterMapViewsTest::buttonsAndPageBox()
{
    QFETCH(QString, view);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, lefts);
    QFETCH(int, pageLeft);
    auto v = makeView(view, &owner, data, 3, false);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    QCOMPARE(v->size(), QSize(700, 400));
    // A fixed frame: the user cannot resize it.
    QCOMPARE(v->minimumSize(), v->maximumSize());
    for (int k : {6, 7, 10}) {
        const int i = keys.indexOf(k);
        QCOMPARE(v->button(k) != nullptr, i >= 0);
        if (i >= 0)
            QCOMPARE(v->button(k)->geometry(), Twips::toPixels(QRect(lefts[i], 5500, 1200, 400)));
    }
    QCOMPARE(v->pageBox() != nullptr, pageLeft >= 0);
    if (pageLeft >= 0)
        QCOMPARE(v->pageBox()->geometry(), Twips::toPixels(QRect(pageLeft, 5500, 1200, 400)));
    if (view == "table" || view == "write") {
        // The grid reaches down to 100 twips above the buttons.
        const QRect g = Twips::fromPixels(v->grid()->geometry());
        QVERIFY(qAbs(g.bottom() + 1 - 5400) <= Twips::PerPixel);
    }
}

void RegisterMapViewsTest::headerStripFollowsTheColumns()
{
    frmTrigger view(&owner, data, 3, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    SpreadGrid &g = *view.grid();
    auto place = [&] {
        int x = 0, w = 0;
        for (int c = 0; c <= 3; ++c)
            x += g.colWidth(c);
        for (int c = 4; c <= 19; ++c)
            w += g.colWidth(c);
        return QRect(g.x() + g.frameWidth() + x, g.y() + g.frameWidth(), w, g.rowHeight(0));
    };
    // Showing lays the grid out; the pass follows it.
    QVERIFY(QTest::qWaitFor([&] { return !view.layoutPending(); }, 1000));
    QCOMPARE(view.Text1->geometry(), place());
    // A wider item column and narrower bit column move and narrow the
    // strip, once the grid has done its own layout.
    g.setColWidth(2, g.colWidth(2) + 30);
    g.setColWidth(10, g.colWidth(10) - 5);
    QVERIFY(view.layoutPending());
    QVERIFY(QTest::qWaitFor([&] { return !view.layoutPending(); }, 1000));
    QCOMPARE(view.Text1->geometry(), place());
}

// ---- keys and pages ------------------------------------------------------------------------------

void RegisterMapViewsTest::functionKeys_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("asked");
    const QList<int> nothing = {Qt::Key_F1, Qt::Key_F5, Qt::Key_F8, Qt::Key_F12, Qt::Key_Escape, Qt::Key_Return};
    for (bool simple : {false, true}) {
        const QString s = simple ? "1" : "0";
        QTest::addRow("trigger F7 %d", simple) << "trigger" << simple << int(Qt::Key_F7) << true << "Table" + s;
        QTest::addRow("trigger F6 %d", simple) << "trigger" << simple << int(Qt::Key_F6) << false << "";
        QTest::addRow("table F6 %d", simple) << "table" << simple << int(Qt::Key_F6) << true << "Trigger" + s;
        QTest::addRow("table F7 %d", simple) << "table" << simple << int(Qt::Key_F7) << false << "";
    }
    for (const char *v : {"trigger", "table", "completion", "write"}) {
        QTest::addRow("%s F10", v) << v << false << int(Qt::Key_F10) << true << "";
        for (int k : nothing)
            QTest::addRow("%s key %x", v, k) << v << false << k << false << "";
    }
    QTest::newRow("completion F6") << "completion" << false << int(Qt::Key_F6) << false << "";
    QTest::newRow("write F7") << "write" << false << int(Qt::Key_F7) << false << "";
}

void RegisterMapViewsTest::functionKeys()
{
    QFETCH(QString, view);
    QFETCH(bool, simple);
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(QString, asked);
    auto v = makeView(view, &owner, data, 5, simple);
    QSignalSpy finished(v.get(), &QDialog::finished);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.get()));
    // The keys reach the window through the focused grid, as a user's do.
    v->grid()->setFocus();
    QTest::keyClick(v->grid(), Qt::Key(key));
    QCOMPARE(v->isVisible(), !closes);
    QCOMPARE(finished.size(), closes ? 1 : 0);
    QCOMPARE(owner.views, asked.isEmpty() ? QStringList() : QStringList{asked});
}

void RegisterMapViewsTest::completionViewReleasesTheOwner_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F10") << "F10";
    QTest::newRow("button") << "button";
    QTest::newRow("window close") << "close";
    QTest::newRow("destroyed") << "delete";
    QTest::newRow("owner destroyed") << "owner";
}

void RegisterMapViewsTest::completionViewReleasesTheOwner()
{
    QFETCH(QString, how);
    ownerWindow->show();
    QCOMPARE(frmAddresConf::showModal(&owner, data, 3, 800, true), 0);
    // It returned at once: the view is open, the owner's window disabled.
    auto *view = ownerWindow->findChild<frmAddresConf *>();
    QVERIFY(view);
    QPointer<frmAddresConf> guard(view);
    QVERIFY(view->isVisible());
    QVERIFY(!ownerWindow->isEnabled());
    QVERIFY(view->isEnabled());
    QVERIFY(view->grid()->isEnabled());
    if (how == "F10")
        QTest::keyClick(view->grid(), Qt::Key_F10);
    else if (how == "button")
        QTest::mouseClick(view->button(10), Qt::LeftButton);
    else if (how == "close")
        view->close();
    else if (how == "delete")
        delete view;
    else {
        // The owner's window goes first and takes the view with it.
        ownerWindow.reset();
        QVERIFY(guard.isNull());
        return;
    }
    QVERIFY(ownerWindow->isEnabled());
    // And it goes away.
    QVERIFY(QTest::qWaitFor([&] { return guard.isNull(); }, 2000));
    QVERIFY(owner.views.isEmpty());
}

// ---- the main window ---------------------------------------------------------------------------------

namespace {

// Presses keys in the register-map views as they come up, one view at a
// time; records each view's class and how many views were open with it.
struct PageWalker {
    QStringList keysLeft;
    QStringList seen;
    QTimer timer;
    explicit PageWalker(const QStringList &keys) : keysLeft(keys)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *v = qobject_cast<RegisterMapView *>(QApplication::activeModalWidget());
            if (!v || !v->isVisible() || keysLeft.isEmpty())
                return;
            int open = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                open += qobject_cast<RegisterMapView *>(w) && w->isVisible();
            seen << QString("%1/%2").arg(v->metaObject()->className()).arg(open);
            const QString k = keysLeft.takeFirst();
            QTest::keyClick(v->grid(), k == "F6" ? Qt::Key_F6 : k == "F7" ? Qt::Key_F7 : Qt::Key_F10);
        });
        timer.start();
    }
};

} // namespace

void RegisterMapViewsTest::mainWindowFlipsPagesWithoutNesting()
{
    frmMain main;
    main.m_DevData.setDeviceCount("7");
    QStringList keys;
    for (int i = 0; i < 20; ++i)
        keys << "F7" << "F6";
    keys << "F10";
    PageWalker walk(keys);
    main.ShowTrigger(true);
    QVERIFY(walk.keysLeft.isEmpty());
    QStringList want;
    for (int i = 0; i < 20; ++i)
        want << "frmTrigger/1" << "frmTable/1";
    want << "frmTrigger/1";
    // Every page alone on the screen, the flips as many as the keys.
    QCOMPARE(walk.seen, want);
}

void RegisterMapViewsTest::mainWindowOpensTheViewOfTheMode()
{
    frmMain main;
    main.m_DevData.setDeviceCount("2");
    main.m_DevData.mTriggerAdr = 300;
    main.m_DevData.mlWriteTrigAdr = 500;
    main.m_DevData.mlCompCode = 900;
    main.m_DevData.mlReadTrigger = 910;

    // What the views show of the settings: the count and the address.
    QString shown;
    QTimer peek;
    peek.setInterval(20);
    connect(&peek, &QTimer::timeout, [&] {
        if (auto *v = qobject_cast<RegisterMapView *>(QApplication::activeModalWidget())) {
            const QString name = v->metaObject()->className();
            const int regCol = name == "frmWriteTrigger" ? 1 : 3;
            shown = QString("%1 %2 %3").arg(name, v->grid()->text(regCol, 1)).arg(v->grid()->MaxRows());
            v->button(10)->click();
        }
    });
    peek.start();
    main.ShowTrigger();
    QCOMPARE(shown, "frmTrigger D300 28");
    main.ShowTable(false);
    QCOMPARE(shown, "frmTable D320 12");
    main.m_DevData.setDeviceMode(DeviceMode::Compatible);
    main.ShowTrigger();
    QCOMPARE(shown, "frmWriteTrigger D500 22");
    peek.stop();

    main.ShowCompCode();
    auto *comp = main.findChild<frmAddresConf *>();
    QVERIFY(comp && comp->isVisible());
    QCOMPARE(comp->grid()->text(3, 1), "D900");
    QCOMPARE(comp->Label1->text(), "完了コード一覧");
    QVERIFY(!main.isEnabled());
    QTest::keyClick(comp->grid(), Qt::Key_F10);
    QVERIFY(main.isEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !main.findChild<frmAddresConf *>(); }, 2000));
    main.ShowReadTrigger();
    comp = main.findChild<frmAddresConf *>();
    QVERIFY(comp);
    QCOMPARE(comp->grid()->text(3, 3), "D911");
    QCOMPARE(comp->Label1->text(), jp("ReadTriggerList"));
    comp->close();
    QVERIFY(main.isEnabled());
}

QTEST_MAIN(RegisterMapViewsTest)
#include "tst_RegisterMapViews.moc"
