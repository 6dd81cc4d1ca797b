// The CSV report: the exact bytes of a full configuration of each mode,
// the line rules (quoting, "-" for switched-off addresses, the register
// run of the instrument rows, the list rows), the dispatch by extension,
// the dialog filter and the failures that must not pass silently.
#include "SettingsFixture.h"

#include "support/FakeSpreadsheet.h"
#include "model/report/ReportCsv.h"
#include "model/report/ReportExport.h"
#include "support/FileSizeLimit.h"

#include <QDir>

namespace {

QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &l : out)
        l.chop(l.endsWith('\r') ? 1 : 0);
    return out;
}

class ReportCsvTest : public SettingsTest
{
protected:
    static QByteArray golden(const char *name)
    {
        return readAll(sourceDir() + QStringLiteral("/tests/model/golden/") + QString::fromLatin1(name));
    }
    QString lastExport() const
    {
        return gLib().loadINIParam(QStringLiteral("DATA"), QStringLiteral("LastExportData"), QStringLiteral("<none>"));
    }
    // One instrument of the Normal library whose definition the test
    // writes itself: its screen rows carry the given references.
    void instrumentWithRows(clsCommonData &d, const QStringList &refs)
    {
        QStringList rows = {QStringLiteral("KV4D Device Information File Version,1"), QStringLiteral("DeviceType,T"),
                            QStringLiteral("DeviceName,T"), QStringLiteral("TypeMax,1"), QStringLiteral(",,,"),
                            QStringLiteral("TypeNo.,1"), QStringLiteral("TypeName,Run"),
                            QStringLiteral("StartDelayTimer(Sec),1"), QStringLiteral("ReferenceMax,1"),
                            QStringLiteral("Reference,30101,1"),
                            QStringLiteral("ScreenInfoMax,%1").arg(refs.size())};
        for (qsizetype i = 0; i < refs.size(); ++i)
            rows << QStringLiteral("ScreenInfo,%1,P%1,%2").arg(i).arg(refs[i]);
        writeLines(QStringLiteral("Data/00_Test/00_RUN.csv"), rows);
        choose(*d.GetDeviceData(1), 0, 0, 0);
        // A row cut short (the reader keeps what the file has).
        const auto type = d.GetDeviceData(1)->DeviceInfo.ParamType(0);
        ASSERT_TRUE(type);
        for (qsizetype i = 0; i < refs.size(); ++i)
            if (refs[i] == QStringLiteral("<short>"))
                type->setScr(qint32(i), QString::number(i));
    }
    QStringList addresses(clsCommonData &d)
    {
        QStringList out;
        for (const QByteArray &l : lines(ReportCsv::SaveDeviceData(d)))
            out << QString::fromLatin1(l.split(',').last()).remove(u'"');
        return out;
    }
};

// The three reports of full configurations: 31 instruments of every size,
// every address moved, 200 + 200 list entries in Simple R/W mode with "W"
// registers. cp932 and CR LF are part of the bytes.
TEST_F(ReportCsvTest, FullConfigurationOfEachModeGivesItsGoldenBytes)
{
    const struct {
        qint32 mode;
        const char *golden;
    } cases[] = {{kNormal, "report-full.csv"}, {kSimple, "report-full-simple.csv"},
                 {kCompatible, "report-full-compati.csv"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        auto d = full(c.mode);
        const QString file = home.file(QStringLiteral("report.csv"));
        ReportExport ex(*d);
        ASSERT_TRUE(ex.SaveEx(file)) << ex.errorString().toStdString();
        const QByteArray got = readAll(file);
        const QByteArray want = golden(c.golden);
        EXPECT_FALSE(want.isEmpty());
        EXPECT_EQ(got, want);
        EXPECT_EQ(lastExport(), file);
        resetGlobals();
    }
}

TEST_F(ReportCsvTest, LineFormsAndSwitchedOffAddresses)
{
    struct Case {
        qint32 mode;
        bool proCon;
        QList<int> dashLines; // 1-based
    };
    const Case cases[] = {{kNormal, true, {}},
                          {kNormal, false, {8, 9, 10, 15, 16, 17}},
                          {kSimple, true, {20, 22}},
                          {kSimple, false, {9, 10, 11, 16, 17, 18, 20, 22}},
                          {kCompatible, false, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " proCon " << c.proCon);
        auto d = fresh(c.mode);
        d->bProConSet = c.proCon;
        const QList<QByteArray> l = lines(ReportCsv::build(*d));
        const int common = c.mode == kNormal ? 17 : c.mode == kSimple ? 22 : 13;
        QList<int> dashes;
        for (int i = 0; i < common; ++i)
            if (l[i].endsWith(",\"-\""))
                dashes << i + 1;
        EXPECT_EQ(dashes, c.dashLines);
        EXPECT_EQ(l[0], "\"Common Setting\"");
        EXPECT_EQ(l[2], "\"Device Count\",1");
        EXPECT_EQ(l[common], "\"\"");
        EXPECT_EQ(l[common + 1], "\"Model Setting\"");
        EXPECT_EQ(l[common + 2], "\"Device No.\",\"Category\",\"DeviceName\",\"Type\",\"ParameterName\",\"Reference\","
                                 "\"Address\"");
    }
}

TEST_F(ReportCsvTest, ComputedAddressesFollowTheirRegisterKind)
{
    auto d = fresh(kNormal);
    QList<QByteArray> l = lines(ReportCsv::build(*d));
    EXPECT_EQ(l[15], "\"Write table start address\",\"D220\"");
    EXPECT_EQ(l[16], "\"Read table start address\",\"D320\"");
    EXPECT_EQ(l[11], "\"PLCComm error count address\",\"D100\"");
    EXPECT_EQ(l[12], "\"PLCComm count address\",\"D101\"");
    EXPECT_EQ(l[13], "\"Firmware version address\",\"D102\"");
    gTrigRegKind = 1;
    d->mTriggerAdr = 512;
    l = lines(ReportCsv::build(*d));
    EXPECT_EQ(l[4], "\"Trigger Register\",\"W\"");
    EXPECT_EQ(l[15], "\"Write table start address\",\"W214\"");
    EXPECT_EQ(l[16], "\"Read table start address\",\"W278\"");
    // Another maker's PLC: "D", but the numbers stay hexadecimal.
    d->PLC = 1;
    gDataRegKind = 1;
    d->mOccuTriggerAdr = 255;
    l = lines(ReportCsv::build(*d));
    EXPECT_EQ(l[11], "\"PLCComm error count address\",\"DFF\"");
    d->PLC = 3;
    l = lines(ReportCsv::build(*d));
    EXPECT_EQ(l[3], "\"PLC Type\",");
}

TEST_F(ReportCsvTest, RegisterRunOfTheInstrumentRows)
{
    const struct {
        QStringList refs;
        QStringList want;
    } cases[] = {
        {{u"－"_qs, "30101", "30102", "5", "6", "7", "12"},
         {"D600", "D601", "D602", "D603.0", "D603.1", "D603.2", "D604.0"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {"D600.0", "D600.1", "D600.2", "D600.3", "D600.4", "D600.5", "D600.6", "D600.7", "D601.0"}},
        // A short row writes nothing but still takes a word.
        {{"30101", "<short>", "30103"}, {"D600", "D602"}},
        // Words break a bit run even when the numbers continue.
        {{"5", "30101", "6"}, {"D600.0", "D601", "D602.0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refs.join(u' ').toStdString());
        auto d = fresh(kNormal);
        instrumentWithRows(*d, c.refs);
        EXPECT_EQ(addresses(*d), c.want);
    }
    // Hexadecimal "W" registers.
    auto d = fresh(kNormal);
    instrumentWithRows(*d, {"30101"});
    gDataRegKind = 1;
    EXPECT_EQ(addresses(*d), QStringList{"W258"});
}

TEST_F(ReportCsvTest, EveryInstrumentStartsItsOwnRegister)
{
    auto d = fresh(kNormal);
    instrumentWithRows(*d, {"1", "2"});
    d->setDeviceCount(QStringLiteral("2"));
    choose(*d->GetDeviceData(2), 0, 0, 0);
    d->GetDeviceData(2)->mlDReg = 700;
    // The second instrument's first bit (1) does not continue the first
    // one's last (2), and it sits on its own placement.
    EXPECT_EQ(addresses(*d), (QStringList{"D600.0", "D600.1", "D700.0", "D700.1"}));
}

TEST_F(ReportCsvTest, QuotesInsideTextsAreDoubled)
{
    auto d = fresh(kNormal);
    instrumentWithRows(*d, {"30101"});
    d->GetDeviceData(1)->TypeName = QStringLiteral("12\" \"wide\"");
    const QList<QByteArray> l = lines(ReportCsv::SaveDeviceData(*d));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0], "1,\"00_Test\",\"00_RUN\",\"12\"\" \"\"wide\"\"\",\"P0\",\"30101\",\"D600\"");
}

TEST_F(ReportCsvTest, SimpleListRows)
{
    auto d = fresh(kSimple);
    d->lMaxRWRegista = 5;
    d->mWStartAdr = 1000;
    d->mRStartAdr = 2000;
    clsRWData &w = *d->GetWData(2);
    w.DevNo = 1;
    w.DevName = QStringLiteral("01_VC31");
    w.ParamName = QStringLiteral("PV");
    w.RefNo = QStringLiteral("30101");
    d->GetRData(5)->DevNo = 1;
    const QList<QByteArray> l = lines(ReportCsv::build(*d));
    const qsizetype w0 = l.indexOf("\"Simple write\"");
    ASSERT_GT(w0, 0);
    EXPECT_EQ(l[w0 - 1], "\"\"");
    EXPECT_EQ(l[w0 + 1], "\"No.\",\"Device No.\",\"DeviceName\",\"ParameterName\",\"Reference\",\"Address\"");
    EXPECT_EQ(l[w0 + 2], "1,\"-\",\"-\",\"-\",\"-\",\"-\"");
    EXPECT_EQ(l[w0 + 3], "2,1,\"01_VC31\",\"PV\",\"30101\",\"D1001\"");
    const qsizetype r0 = l.indexOf("\"Simple read\"");
    ASSERT_EQ(r0, w0 + 8);
    EXPECT_EQ(l[r0 + 6], "5,1,\"\",\"\",\"\",\"D2004\"");
    EXPECT_EQ(l.size(), r0 + 7);
}

TEST_F(ReportCsvTest, DispatchByExtension)
{
    const struct {
        const char *name;
        bool excel;
    } cases[] = {{"REPORT.XLS", true}, {"report.Xls", true}, {"report.csv", false},
                 {"report.txt", false}, {"report", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = fresh(kNormal);
        FakeSpreadsheet fake;
        makeFolder(QStringLiteral("ExcelBase"));
        ASSERT_TRUE(FakeSpreadsheet::write(dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls")),
                                           FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {})));
        ReportExport ex(*d);
        ex.setSpreadsheetProvider(&fake);
        const QString file = home.file(QString::fromLatin1(c.name));
        EXPECT_TRUE(ex.SaveEx(file)) << ex.errorString().toStdString();
        EXPECT_EQ(fake.starts, c.excel ? 1 : 0);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(FakeSpreadsheet::read(file) != nullptr, c.excel);
        EXPECT_EQ(lastExport(), file);
    }
    auto d = fresh(kNormal);
    ReportExport ex(*d);
    EXPECT_FALSE(ex.SaveEx(QString()));
    EXPECT_EQ(lastExport(), home.file(QStringLiteral("report")));
}

TEST_F(ReportCsvTest, FilterOffersExcelOnlyWithASpreadsheetAndAsksOnce)
{
    auto d = fresh(kNormal);
    for (const bool installed : {true, false}) {
        FakeSpreadsheet fake;
        fake.installed = installed;
        ReportExport ex(*d);
        ex.setSpreadsheetProvider(&fake);
        const QString csv = QStringLiteral("CSV File(*.csv)") + QChar(0) + QStringLiteral("*.csv");
        const QString want = installed ? csv + QChar(0) + QStringLiteral("ExcelFile(*.xls)") + QChar(0) +
                                             QStringLiteral("*.xls")
                                       : csv;
        EXPECT_EQ(ex.GetExtStr(), want);
        EXPECT_EQ(ex.GetExtStr(), want);
        EXPECT_EQ(fake.probes, 1);
        EXPECT_EQ(fake.starts, 0) << "asking starts no application";
    }
}

TEST_F(ReportCsvTest, ProgressIsShownUnderItsTitle)
{
    auto d = fresh(kNormal);
    RecordingProgress p;
    ReportExport ex(*d);
    ex.setProgress(&p);
    ASSERT_TRUE(ex.SaveEx(home.file(QStringLiteral("r.csv"))));
    EXPECT_EQ(p.calls, (QStringList{"open ExcelExporting 100", "close at 100 of 100"}));
}

TEST_F(ReportCsvTest, FailedExportSaysWhyAndKeepsWhatWasThere)
{
    // The write breaks off part-way (the disk is full): the earlier report
    // stays whole and no piece of the new one is left beside it.
    auto d = full(kNormal);
    const QString folder = home.file(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/r.csv");
    ASSERT_TRUE(writeAll(file, "earlier"));
    ReportExport ex(*d);
    RecordingProgress p;
    ex.setProgress(&p);
    bool ok = true;
    {
        FileSizeLimit limit(4096);
        ok = ex.SaveEx(file);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ex.errorString().contains(QStringLiteral("r.csv"))) << ex.errorString().toStdString();
    EXPECT_EQ(readAll(file), "earlier");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(lastExport(), QStringLiteral("<none>"));
    EXPECT_EQ(p.calls.size(), 2) << "the progress window still closes";
}

TEST_F(ReportCsvTest, FailedWriteMidwayLeavesNoFile)
{
    // A folder the name cannot be created in (a file stands where the
    // folder should be): nothing is written anywhere.
    auto d = fresh(kNormal);
    ASSERT_TRUE(writeAll(home.file(QStringLiteral("plain")), "x"));
    ReportExport ex(*d);
    EXPECT_FALSE(ex.SaveEx(home.file(QStringLiteral("plain/r.csv"))));
    EXPECT_FALSE(ex.errorString().isEmpty());
    EXPECT_EQ(readAll(home.file(QStringLiteral("plain"))), "x");
}

TEST_F(ReportCsvTest, XlsNameWithoutSpreadsheetIsRefusedWithAMessage)
{
    auto d = fresh(kNormal);
    FakeSpreadsheet fake;
    fake.installed = false;
    ReportExport ex(*d);
    ex.setSpreadsheetProvider(&fake);
    const QString file = home.file(QStringLiteral("r.xls"));
    EXPECT_FALSE(ex.SaveEx(file));
    EXPECT_TRUE(ex.errorString().contains(QStringLiteral("CSV")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(lastExport(), QStringLiteral("<none>"));
}

} // namespace
