// The Excel report against the in-memory spreadsheet: the cell map of each
// mode's report, the placeholder rules, the program INI section it reads
// and fills, and its failures (the template is never replaced, the main
// window always comes back, nothing half-written is left).
#include "SettingsFixture.h"

#include "support/FakeSpreadsheet.h"
#include "model/report/ReportExcel.h"
#include "model/report/ReportExport.h"
#include "model/report/clsExcelCtrl.h"
#include "model/mdlRegister.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

class ReportExcelTest : public SettingsTest
{
protected:
    FakeSpreadsheet fake;
    QStringList enabled; // what the main window was told

    QString templatePath(const char *name) const { return dataPath(QStringLiteral("ExcelBase/") + name); }
    void putTemplate(const char *name, const FakeBook &book)
    {
        makeFolder(QStringLiteral("ExcelBase"));
        ASSERT_TRUE(FakeSpreadsheet::write(templatePath(name), book));
    }
    bool exportTo(clsCommonData &d, const QString &file, QString *error = nullptr)
    {
        ReportExport ex(d);
        ex.setSpreadsheetProvider(&fake);
        ex.setMainWindowEnabler([this](bool on) { enabled << (on ? QStringLiteral("on") : QStringLiteral("off")); });
        const bool ok = ex.SaveEx(file);
        if (error)
            *error = ex.errorString();
        return ok;
    }
    QStringList cellsOf(const QString &file, const QString &sheet = QStringLiteral("KV4"))
    {
        auto book = FakeSpreadsheet::read(file);
        if (!book || !book->fakeSheet(sheet))
            return {QStringLiteral("<no sheet>")};
        return book->fakeSheet(sheet)->cellMap();
    }
    static QString ini(const char *section, const char *key)
    {
        return gLib().loadINIParam(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
};

// Every placeholder of a mode's template, laid out as the shipped
// templates do, with captions around them that must stay.
TEST_F(ReportExcelTest, CellMapOfEachMode)
{
    auto d = fresh(kNormal);
    chooseMixed(*d, 3);
    d->DregCalc();
    d->calcMaxTimer();
    d->PLC = 2;
    putTemplate("KV4BaseExcelNormal.xls",
                FakeSpreadsheet::bookWith(QStringLiteral("KV4"),
                                          {{"A1", QStringLiteral(u"通常モード")},
                                           {"B2", "%DeviceCount"},
                                           {"B3", "%PLC"},
                                           {"B4", "%TriggerReg"},
                                           {"B5", "%DataReg"},
                                           {"B6", "%OccuTriggerAddress"},
                                           {"B7", "%TriggerAddress"},
                                           {"B8", "%WTriggerAddress"},
                                           {"B9", "%RTriggerAddress"},
                                           {"C2", "%WriteDataAddress"},
                                           {"C3", "%ReadDataAddress"},
                                           {"C4", "%MaxTimer"},
                                           {"C5", "%PLCCommErrorCount"},
                                           {"C6", "%CommCount"},
                                           {"C7", "%FirmVersion"},
                                           {"A10", "%DeviceNoStart"},
                                           {"B10", "%CategoryNameStart"},
                                           {"C10", "%DeviceNameStart"},
                                           {"D10", "%TypeNameStart"},
                                           {"E10", "%DregAddressStart"},
                                           {"F1", " %PLC"},
                                           {"F2", "%plc"},
                                           {"F3", "%Unknown"},
                                           {"G1", "%DataFileTitle"},
                                           {"G2", "%DeviceMode"},
                                           {"G3", "%ReadStartAddress"},
                                           {"G4", "%WriteStartAddress"},
                                           {"G5", "%MaxRegAddressCount"}}));
    const QString file = home.file(QStringLiteral("report.xls"));
    QString error;
    ASSERT_TRUE(exportTo(*d, file, &error)) << error.toStdString();
    const clsDeviceData &s1 = *d->GetDeviceData(1), &s2 = *d->GetDeviceData(2), &s3 = *d->GetDeviceData(3);
    const QStringList want = {
        u"A1=通常モード"_qs,
        "B2=#3",
        "C2=D400",
        "F2=%plc",
        "G2=#0",
        "B3=Keyence",
        "C3=D500",
        "F3=%Unknown",
        "G3=D" + d->RStartAdr(),
        "B4=D",
        "C4=#" + QString::number(d->MaxTimer()),
        "G4=D" + d->WStartAdr(),
        "B5=D",
        "C5=D100",
        "G5=#200",
        "B6=D100",
        "C6=D101",
        "B7=D200",
        "C7=D102",
        "B8=D220",
        "B9=D320",
        "A10=#1",
        "B10=" + s1.CategoryName,
        "C10=" + s1.DeviceName,
        "D10=" + s1.TypeName,
        "E10=D600",
        "A11=#2",
        "B11=" + s2.CategoryName,
        "C11=" + s2.DeviceName,
        "D11=" + s2.TypeName,
        "E11=D" + s2.lDReg(),
        "A12=#3",
        "B12=" + s3.CategoryName,
        "C12=" + s3.DeviceName,
        "D12=" + s3.TypeName,
        "E12=D" + s3.lDReg(),
    };
    QStringList got = cellsOf(file);
    // F1 " %PLC" and G1 stand in row 1 with A1; compare as sets of cells.
    QStringList wantAll = want;
    wantAll << " F1= %PLC" << "G1=KV4 Setting Data File";
    wantAll.replaceInStrings(" F1", "F1");
    got.sort();
    wantAll.sort();
    EXPECT_EQ(got, wantAll) << differences(got, wantAll);
    EXPECT_EQ(enabled, (QStringList{"off", "on"}));
    EXPECT_EQ(fake.starts, 1);
    EXPECT_EQ(fake.quits, 1);
}

TEST_F(ReportExcelTest, SwitchedOffAddressesAreEmptyCells)
{
    const QMap<QString, QString> cells = {{"A1", "%TriggerAddress"},  {"A2", "%WTriggerAddress"},
                                          {"A3", "%RTriggerAddress"}, {"A4", "%WriteDataAddress"},
                                          {"A5", "%ReadDataAddress"}, {"A6", "%CompCode"},
                                          {"A7", "%ReadTrigger"},     {"A8", "%UseProConSet"},
                                          {"A9", "%UseCompCode"},     {"A10", "%UseReadTrigger"},
                                          {"A11", "%WriteTrigAddress"}};
    putTemplate("KV4BaseExcelNormal.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), cells));
    putTemplate("KV4BaseExcelCompati.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), cells));
    auto d = fresh(kNormal);
    d->bProConSet = false;
    const QString file = home.file(QStringLiteral("off.xls"));
    ASSERT_TRUE(exportTo(*d, file));
    EXPECT_EQ(cellsOf(file), (QStringList{"A8=False", "A9=False", "A10=False", "A11=D200"}));

    d->bCompCode = true;
    d->bReadTrigger = true;
    d->bProConSet = true;
    ASSERT_TRUE(exportTo(*d, file));
    EXPECT_EQ(cellsOf(file), (QStringList{"A1=D200", "A2=D220", "A3=D320", "A4=D400", "A5=D500", "A6=D800",
                                          "A7=D810", "A8=True", "A9=True", "A10=True", "A11=D200"}));

    // Compatible mode shows its own write data start whatever the switch.
    auto c = fresh(kCompatible);
    c->bProConSet = false;
    c->mlWriteDataAdr = 4400;
    ASSERT_TRUE(exportTo(*c, file));
    EXPECT_TRUE(cellsOf(file).contains(QStringLiteral("A4=D4400")));
}

TEST_F(ReportExcelTest, SimpleListColumnsFillEveryEntryRow)
{
    auto d = full(kSimple);
    d->GetWData(3)->DevNo = 0;
    d->mWStartAdr = 1000;
    putTemplate("KV4BaseExcelSimple.xls",
                FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {{"A5", "%SimpleWDataNoStart"},
                                                                  {"B5", "%SimpleWDataDeviceNoStart"},
                                                                  {"C5", "%SimpleWDataDeviceNameStart"},
                                                                  {"D5", "%SimpleWDataParamNameStart"},
                                                                  {"E5", "%SimpleWDataRefNoStart"},
                                                                  {"F5", "%SimpleWDataRegAddressStart"},
                                                                  {"H5", "%SimpleRDataRegAddressStart"}}));
    const QString file = home.file(QStringLiteral("s.xls"));
    ASSERT_TRUE(exportTo(*d, file));
    auto book = FakeSpreadsheet::read(file);
    ASSERT_TRUE(book);
    const FakeSheet &s = *book->fakeSheet(QStringLiteral("KV4"));
    EXPECT_EQ(s.cellText(5, 6), QStringLiteral("W3E8")); // hexadecimal data registers
    EXPECT_EQ(s.cellText(204, 6), QStringLiteral("W4AF"));
    EXPECT_EQ(s.cellText(205, 6), QString());
    EXPECT_EQ(s.cellText(204, 1), QStringLiteral("200"));
    EXPECT_TRUE(s.isNumber(204, 1));
    EXPECT_EQ(s.cellText(5, 3), d->GetWData(1)->DevName);
    EXPECT_EQ(s.cellText(5, 4), QStringLiteral(u"書込1"));
    EXPECT_EQ(s.cellText(5, 5), QStringLiteral("30101"));
    // Entry 3 is unused: only its number and its register are shown.
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(s.cellText(7, c), QString()) << c;
    EXPECT_EQ(s.cellText(7, 1), QStringLiteral("3"));
    EXPECT_EQ(s.cellText(7, 6), QStringLiteral("W3EA"));
    EXPECT_EQ(s.cellText(5, 8), QStringLiteral("W") + formatAddress(1, d->mRStartAdr));
}

TEST_F(ReportExcelTest, FirstExportFillsTheIniSectionAndReadsItAfterwards)
{
    auto d = fresh(kCompatible);
    putTemplate("KV4BaseExcelCompati.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {{"A1", "%DeviceCount"}}));
    const QString file = home.file(QStringLiteral("c.xls"));
    ASSERT_TRUE(exportTo(*d, file));
    const struct {
        const char *key;
        const char *value;
    } keys[] = {{"StartRow", "1"},   {"StartCol", "1"},
                {"MaxRow", "100"},   {"MaxCol", "100"},
                {"BaseExcelName", "KV4BaseExcelCompati.xls"}, {"SheatName", "KV4"}};
    for (const auto &k : keys)
        EXPECT_EQ(ini("ExcelConfigCompatibility", k.key), QString::fromLatin1(k.value)) << k.key;
    EXPECT_EQ(ini("ExcelConfigNormal", "StartRow"), QStringLiteral("<none>"));

    // A rectangle that starts below its end scans nothing: the template is
    // saved as it is.
    gLib().saveINIParam(QStringLiteral("ExcelConfigCompatibility"), QStringLiteral("StartRow"), QStringLiteral("5"));
    gLib().saveINIParam(QStringLiteral("ExcelConfigCompatibility"), QStringLiteral("MaxRow"), QStringLiteral("4"));
    ASSERT_TRUE(exportTo(*d, file));
    EXPECT_EQ(cellsOf(file), QStringList{"A1=%DeviceCount"});

    // Another sheet name: the sheet is added after the last one.
    gLib().saveINIParam(QStringLiteral("ExcelConfigCompatibility"), QStringLiteral("SheatName"), QStringLiteral("Out"));
    ASSERT_TRUE(exportTo(*d, file));
    auto book = FakeSpreadsheet::read(file);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->sheetAt(2)->name(), QStringLiteral("Out"));
    EXPECT_EQ(book->selected, QStringLiteral("Out"));
}

// A report is an ordinary file: a new one gets 0666 less the umask (not
// the private mode of the temporary file it is written to first), one that
// is replaced keeps its mode; the same for both kinds of report.
TEST_F(ReportExcelTest, ReportsGetTheModeOfAnOrdinaryFile)
{
    auto d = fresh(kNormal);
    putTemplate("KV4BaseExcelNormal.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {{"A1", "%DeviceCount"}}));
    const mode_t saved = ::umask(022);
    const struct {
        const char *name;
        int before; // -1: no file yet
        int after;
    } cases[] = {{"new.xls", -1, 0644}, {"new.csv", -1, 0644}, {"kept.xls", 0640, 0640}, {"kept.csv", 0640, 0640}};
    for (const auto &c : cases) {
        const QString file = home.file(QString::fromLatin1(c.name));
        if (c.before >= 0) {
            ASSERT_TRUE(exportTo(*d, file));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.before)), 0);
        }
        QString why;
        EXPECT_TRUE(exportTo(*d, file, &why)) << c.name << ": " << why.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << c.name;
        EXPECT_EQ(int(st.st_mode & 07777), c.after) << c.name;
    }
    ::umask(saved);
}

// Each failure says why, first without a language file (the English
// texts themselves), then with the shipped Japanese file: the reason is
// told in Japanese and the file is not written to.
TEST_F(ReportExcelTest, FailuresSayWhyLeaveTheTemplateAndBringTheWindowBack)
{
    auto d = fresh(kNormal);
    const QString file = home.file(QStringLiteral("r.xls"));
    const auto noNewFile = [&] { return !QFileInfo::exists(file); };
    struct Case {
        const char *what;
        std::function<void()> arrange;
        const char *said;   // in the English message
        const char *leadJa; // the Japanese message starts so
    };
    const Case cases[] = {
        {"missing template", [] {}, "does not exist", "ワークブックがありません: "},
        {"broken template",
         [&] {
             makeFolder(QStringLiteral("ExcelBase"));
             writeBytes(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls"), "no workbook");
         },
         "cannot be opened", "ワークブックを開けません: "},
        {"application does not start",
         [&] {
             putTemplate("KV4BaseExcelNormal.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {}));
             fake.failStart = true;
         },
         "cannot be started", "表計算アプリケーションを起動できませんでした: "},
        {"save fails",
         [&] {
             putTemplate("KV4BaseExcelNormal.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {}));
             fake.failSaves = true;
         },
         "cannot write", "レポートを書き込めませんでした: "},
        {"rectangle is no number",
         [&] {
             gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("MaxCol"), QStringLiteral("ten"));
         },
         "MaxCol", "プログラム設定の値が整数ではありません: ExcelConfigNormal/MaxCol=ten"},
        {"template named by a path",
         [&] {
             gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("BaseExcelName"),
                                 QStringLiteral("../../secret.xls"));
         },
         "no file name", "プログラム設定のテンプレート名がファイル名ではありません: "},
        {"no spreadsheet application", [&] { fake.installed = false; }, "Save the report as CSV",
         "ExcelレポートにはLibreOffice Calcが必要ですが"},
    };
    const QString langFile = dataPath(QStringLiteral("Lang/JP.TXT"));
    const QByteArray shipped = readAll(sourceDir() + QStringLiteral("/data/Lang/JP.TXT"));
    ASSERT_FALSE(shipped.isEmpty());
    for (const bool ja : {false, true}) {
        if (ja) {
            makeFolder(QStringLiteral("Lang"));
            writeBytes(QStringLiteral("Lang/JP.TXT"), shipped);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ja ? " (JP.TXT)" : ""));
            QDir(dataPath(QStringLiteral("ExcelBase"))).removeRecursively();
            gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("MaxCol"), QStringLiteral("100"));
            gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("BaseExcelName"),
                                QStringLiteral("KV4BaseExcelNormal.xls"));
            fake.installed = true;
            fake.failStart = false;
            fake.failSaves = false;
            enabled.clear();
            c.arrange();
            const QByteArray before = readAll(templatePath("KV4BaseExcelNormal.xls"));
            QString error;
            EXPECT_FALSE(exportTo(*d, file, &error));
            const bool told = ja ? error.startsWith(QString::fromUtf8(c.leadJa))
                                 : error.contains(QString::fromLatin1(c.said));
            EXPECT_TRUE(told) << error.toStdString();
            EXPECT_TRUE(noNewFile());
            EXPECT_EQ(readAll(templatePath("KV4BaseExcelNormal.xls")), before) << "the template stays as it was";
            EXPECT_FALSE(fake.running());
            EXPECT_TRUE(enabled.isEmpty() || enabled == (QStringList{"off", "on"})) << enabled.join(u' ').toStdString();
            EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("r.xls")).size(),
                      0);
        }
        if (ja) {
            EXPECT_EQ(readAll(langFile), shipped) << "a report's failure wrote into the language file";
        }
    }
}

// A CSV report that cannot be written says so in the file's language.
TEST_F(ReportExcelTest, UnwritableCsvReportSaysWhy)
{
    auto d = fresh(kNormal);
    const QString file = home.file(QStringLiteral("no such folder/r.csv"));
    QString error;
    EXPECT_FALSE(exportTo(*d, file, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The report could not be written: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no such folder"))) << error.toStdString();
    makeFolder(QStringLiteral("Lang"));
    const QByteArray shipped = readAll(sourceDir() + QStringLiteral("/data/Lang/JP.TXT"));
    writeBytes(QStringLiteral("Lang/JP.TXT"), shipped);
    EXPECT_FALSE(exportTo(*d, file, &error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("レポートを書き込めませんでした: "))) << error.toStdString();
    EXPECT_EQ(readAll(dataPath(QStringLiteral("Lang/JP.TXT"))), shipped);
}

TEST_F(ReportExcelTest, ProgressCountsTheCellsOfTheRectangle)
{
    auto d = fresh(kNormal);
    putTemplate("KV4BaseExcelNormal.xls", FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {}));
    gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("MaxRow"), QStringLiteral("3"));
    gLib().saveINIParam(QStringLiteral("ExcelConfigNormal"), QStringLiteral("MaxCol"), QStringLiteral("4"));
    RecordingProgress p;
    ReportExport ex(*d);
    ex.setSpreadsheetProvider(&fake);
    ex.setProgress(&p);
    ASSERT_TRUE(ex.SaveEx(home.file(QStringLiteral("p.xls"))));
    EXPECT_EQ(p.calls, (QStringList{"open ExcelExporting 12", "close at 12 of 12"}));
}

// The wrapper's own conversions and cell rules.
TEST(clsExcelCtrlTest, Conversions)
{
    EXPECT_EQ(clsExcelCtrl::convToLong(QStringLiteral("12.5"), QStringLiteral("0.0_ ")), 125);
    EXPECT_EQ(clsExcelCtrl::convToLong(QStringLiteral("7"), QStringLiteral("0_ ")), 7);
    EXPECT_EQ(clsExcelCtrl::convToLong(QString(), QString()), 0);
    EXPECT_EQ(clsExcelCtrl::convToLong(QStringLiteral("0.25"), QStringLiteral("0.0")), 2); // 2.5 to even
    EXPECT_EQ(clsExcelCtrl::convToLong(QStringLiteral("0.35"), QStringLiteral("0.0")), 4);
    EXPECT_EQ(clsExcelCtrl::convToSingle(QStringLiteral("125"), QStringLiteral("###0.0")), QStringLiteral("12.5"));
    EXPECT_EQ(clsExcelCtrl::convToSingle(QStringLiteral("7"), QString()), QStringLiteral("7"));
    const struct {
        const char16_t *in;
        const char *out;
    } formats[] = {{u"G/標準", ""}, {u"General", ""}, {u"0.0_ ", "###0.0"}, {u"0_ ", "###0"},
                   {u"@_ ", ""},   {u"0.00", "0.00"}};
    for (const auto &f : formats)
        EXPECT_EQ(clsExcelCtrl::NormalizeNumberFormat(QString::fromUtf16(f.in)), QString::fromLatin1(f.out));
    EXPECT_EQ(clsExcelCtrl::convAddressToCol(QStringLiteral("C5")), 3);
    EXPECT_EQ(clsExcelCtrl::convAddressToRow(QStringLiteral("C5")), 5);
    EXPECT_EQ(clsExcelCtrl::convAddressToCol(QStringLiteral("AA1")), 27);
    EXPECT_EQ(clsExcelCtrl::convAddressToCol(QStringLiteral("5C")), 0);
}

TEST_F(ReportExcelTest, WrapperCellsLinesAndLifecycle)
{
    FakeBook b = FakeSpreadsheet::bookWith(QStringLiteral("Data"), {{"A1", "#12.5"}, {"B1", "#7"}});
    static_cast<FakeSheet *>(b.sheetAt(1))->setNumberFormat(1, 1, QStringLiteral("0.0_ "));
    static_cast<FakeSheet *>(b.sheetAt(1))->setNumberFormat(1, 2, QStringLiteral("0_ "));
    static_cast<FakeSheet *>(b.sheetAt(1))->setNumberFormat(1, 3, QStringLiteral(u"G/標準"));
    putTemplate("book.xls", b);
    clsExcelCtrl xl(fake);
    EXPECT_FALSE(xl.chkExcel());
    EXPECT_EQ(xl.getValueString(1, 1), QString());
    ASSERT_TRUE(xl.load(templatePath("book.xls"), true));
    EXPECT_TRUE(xl.chkExcel());
    EXPECT_FALSE(xl.setSheet(QStringLiteral("KV4"), false));
    EXPECT_EQ(xl.getValueString(1, 1), QString()) << "no sheet after a failed setSheet";
    ASSERT_TRUE(xl.setSheet(QStringLiteral("Data")));
    EXPECT_EQ(xl.getValueLine(1, 1, 3, 1), QStringLiteral("125,7,0"));
    EXPECT_EQ(xl.getValueLine(1, 1, 4), QStringLiteral("125,7,0")) << "beyond the cached formats: left out";
    xl.setValueLine(1, 1, 3, QStringLiteral("250"));
    EXPECT_EQ(xl.getValueString(1, 1), QStringLiteral("25"));
    EXPECT_EQ(xl.getValueString(1, 2), QStringLiteral("7")) << "fewer fields: the rest stays";
    // Number-looking texts become numbers; formulas are never made.
    xl.setValueString(10, 3, QStringLiteral("-3"));
    xl.setValueString(10, 4, QStringLiteral("=1+1"));
    xl.setValueString(10, 5, QStringLiteral("D600"));
    const FakeSheet &s = *fake.book()->fakeSheet(QStringLiteral("Data"));
    EXPECT_TRUE(s.isNumber(10, 3));
    EXPECT_FALSE(s.isNumber(10, 4));
    EXPECT_EQ(s.cellText(10, 4), QStringLiteral("=1+1"));
    ASSERT_TRUE(xl.setSheet(QStringLiteral("KV4"), true));
    EXPECT_EQ(xl.getSheetCount(), 2);
    EXPECT_EQ(xl.getSheetName(2), QStringLiteral("KV4"));
    const QString out = home.file(QStringLiteral("out.xls"));
    ASSERT_TRUE(writeAll(out, "old"));
    xl.setExcelFileName(out);
    EXPECT_TRUE(xl.save(true));
    EXPECT_FALSE(xl.chkExcel());
    EXPECT_TRUE(FakeSpreadsheet::read(out));
    EXPECT_EQ(fake.quits, 1);
    EXPECT_FALSE(xl.Hook(out));
    EXPECT_FALSE(xl.Visible());
}

} // namespace
