// The Excel report through the real LibreOffice Calc client (the plugin):
// each mode's report read back by LibreOffice matches its golden, the
// templates stay as they were, and every office we start is gone afterwards,
// also after a failure or a time-out. Without the plugin the export offers
// CSV only. The office tests skip only where LibreOffice is not installed.
#include "SettingsFixture.h"

#include "model/report/CalcPlugin.h"
#include "model/report/ReportExport.h"
#include "model/report/clsExcelCtrl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace {

const QString kOffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");

bool gone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH && ::kill(-pid_t(pid), 0) != 0;
}

// Passes starts on to the plugin and notes each office's process; can
// break the office right after it started.
class Recording : public SpreadsheetProvider
{
public:
    explicit Recording(CalcPlugin &p) : m_p(p) {}
    bool available() override { return m_p.available(); }
    SpreadsheetApp *start(QString &sError) override
    {
        SpreadsheetApp *a = m_p.start(sError);
        if (a) {
            pids << a->processId();
            if (killAfterStart)
                ::kill(-pid_t(a->processId()), SIGKILL);
        }
        return a;
    }
    QList<qint64> pids;
    bool killAfterStart = false;

private:
    CalcPlugin &m_p;
};

class CalcPluginTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(kOffice).isExecutable())
            GTEST_SKIP() << "LibreOffice is not installed";
        ASSERT_TRUE(QFileInfo::exists(pluginPath())) << "the Calc plugin was not built";
        copyTree(sourceDir() + QStringLiteral("/data/ExcelBase"), QStringLiteral("ExcelBase"));
    }
    static QString pluginPath() { return binDir() + QStringLiteral("/libtarnix_calc.so"); }

    QByteArray templatesDigest() const
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString &f : QDir(dataPath(QStringLiteral("ExcelBase"))).entryList(QDir::Files, QDir::Name))
            h.addData(f.toUtf8() + readAll(dataPath(QStringLiteral("ExcelBase/") + f)));
        return h.result();
    }

    // The first sheet of each file as UTF-8 CSV, converted by LibreOffice
    // in one run with a profile of its own.
    QMap<QString, QByteArray> asCsv(const QStringList &files)
    {
        QTemporaryDir work;
        QStringList args = {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("-env:UserInstallation=file://") + work.path() + QStringLiteral("/profile"),
                            QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false"),
                            QStringLiteral("--outdir"), work.path()};
        args += files;
        QProcess p;
        p.start(kOffice, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        QMap<QString, QByteArray> out;
        for (const QString &f : files)
            out[f] = readAll(work.path() + u'/' + QFileInfo(f).completeBaseName() + QStringLiteral(".csv"));
        return out;
    }
    static QByteArray golden(const QString &name)
    {
        return readAll(sourceDir() + QStringLiteral("/tests/model/golden/") + name);
    }

    CalcPlugin plugin{pluginPath()};
};

TEST_F(CalcPluginTest, ReportOfEachModeReadsBackAsItsGolden)
{
    ASSERT_TRUE(plugin.available()) << plugin.whyUnavailable().toStdString();
    Recording rec(plugin);
    const QByteArray before = templatesDigest();
    const struct {
        qint32 mode;
        const char *name;
    } cases[] = {{kNormal, "excel-full"}, {kSimple, "excel-full-simple"}, {kCompatible, "excel-full-compati"}};
    QStringList files;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetGlobals();
        auto d = full(c.mode);
        ReportExport ex(*d);
        ex.setSpreadsheetProvider(&rec);
        const QString file = home.file(QString::fromLatin1(c.name) + QStringLiteral(".xls"));
        ASSERT_TRUE(ex.SaveEx(file)) << ex.errorString().toStdString();
        files << file;
    }
    EXPECT_EQ(templatesDigest(), before) << "the templates are only read";
    ASSERT_EQ(rec.pids.size(), 3) << "one office per export";
    for (qint64 pid : rec.pids)
        EXPECT_TRUE(gone(pid)) << pid;
    const QMap<QString, QByteArray> csv = asCsv(files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QByteArray want = golden(QString::fromLatin1(cases[i].name) + QStringLiteral(".csv"));
        EXPECT_FALSE(want.isEmpty());
        EXPECT_EQ(csv.value(files[i]), want);
    }
}

// An office the user has open, on the user's own profile (the one an
// office started without a private profile would hand its work to), is
// neither used nor ended by an export.
TEST_F(CalcPluginTest, TheUsersOwnOfficeIsLeftAlone)
{
    const QString config = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME") + QStringLiteral("/.config"));
    QDir(config + QStringLiteral("/libreoffice")).removeRecursively();
    QProcess user;
    user.setChildProcessModifier([] { ::setpgid(0, 0); });
    user.start(kOffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo")});
    ASSERT_TRUE(user.waitForStarted());
    const QString profile = config + QStringLiteral("/libreoffice/4/user");
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(profile + QStringLiteral("/registrymodifications.xcu")) && t.elapsed() < 20000)
        QThread::msleep(50);
    QThread::msleep(500);
    const qint64 userPid = user.processId();
    ASSERT_EQ(::kill(pid_t(userPid), 0), 0) << "the user's office runs";

    Recording rec(plugin);
    auto d = fresh(kNormal);
    ReportExport ex(*d);
    ex.setSpreadsheetProvider(&rec);
    EXPECT_TRUE(ex.SaveEx(home.file(QStringLiteral("r.xls")))) << ex.errorString().toStdString();
    ASSERT_EQ(rec.pids.size(), 1);
    EXPECT_NE(rec.pids[0], userPid);
    EXPECT_TRUE(gone(rec.pids[0]));
    EXPECT_EQ(user.state(), QProcess::Running) << "the user's office is still there";
    EXPECT_EQ(::kill(-pid_t(userPid), 0), 0);

    ::kill(-pid_t(userPid), SIGKILL);
    user.waitForFinished(10000);
    QDir(config + QStringLiteral("/libreoffice")).removeRecursively();
}

TEST_F(CalcPluginTest, WrapperOverCalc)
{
    const QString tmpl = dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls"));
    const QString out = home.file(QStringLiteral("w.xls"));
    ASSERT_TRUE(writeAll(out, "older file"));
    {
        clsExcelCtrl xl(plugin);
        const QString missing = home.file(QStringLiteral("missing.xls"));
        EXPECT_FALSE(xl.load(missing, true));
        EXPECT_FALSE(QFileInfo::exists(missing)) << "nothing is made in a missing template's place";
        ASSERT_TRUE(xl.load(tmpl, true)) << xl.errorString().toStdString();
        EXPECT_FALSE(xl.setSheet(QStringLiteral("Other"), false));
        ASSERT_TRUE(xl.setSheet(QStringLiteral("KV4"), true));
        // The shipped template: KV4 and the two empty sheets of a new book.
        EXPECT_EQ(xl.getSheetCount(), 3);
        EXPECT_EQ(xl.getSheetName(2), QStringLiteral("Sheet2"));
        EXPECT_EQ(xl.getSheetName(3), QStringLiteral("Sheet3"));
        EXPECT_EQ(xl.getValueString(4, 2), QStringLiteral("%DeviceCount"));
        xl.setValueString(10, 3, QStringLiteral("x"));
        xl.setValueString(10, 4, QStringLiteral("12.5"));
        xl.setValueString(10, 5, QStringLiteral("=1+1"));
        EXPECT_EQ(xl.getValueString(10, 4), QStringLiteral("12.5"));
        EXPECT_EQ(xl.getValueString(10, 5), QStringLiteral("=1+1")) << "no formula is made";
        ASSERT_TRUE(xl.setSheet(QStringLiteral("Added"), true));
        EXPECT_EQ(xl.getSheetCount(), 4);
        EXPECT_EQ(xl.getSheetName(4), QStringLiteral("Added"));
        xl.setExcelFileName(out);
        ASSERT_TRUE(xl.chkExcel());
        ASSERT_TRUE(xl.save(false)) << xl.errorString().toStdString();
        ASSERT_TRUE(xl.setSheet(QStringLiteral("KV4")));
        xl.setExcelFileName(out);
        ASSERT_TRUE(xl.save(true)) << xl.errorString().toStdString();
        EXPECT_FALSE(xl.chkExcel());
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("w.xls")).size(), 1)
            << "no temporary file is left beside it";
        // Open the saved book again: the added sheet is there.
        ASSERT_TRUE(xl.load(out));
        EXPECT_EQ(xl.getSheetName(4), QStringLiteral("Added"));
    }
    const QList<QByteArray> lines = asCsv({out}).value(out).split('\n');
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[9].split(',').mid(2, 3), (QList<QByteArray>{"x", "12.5", "=1+1"})) << lines[9].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(u"接続台数,%DeviceCount").toUtf8())) << lines[3].toStdString();
}

TEST_F(CalcPluginTest, EveryOfficeIsEndedAfterAFailure)
{
    Recording rec(plugin);
    auto d = fresh(kNormal);
    // A broken template.
    writeBytes(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls"), QByteArray(600, '\x01'));
    const QByteArray broken = readAll(dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls")));
    const QString file = home.file(QStringLiteral("r.xls"));
    {
        ReportExport ex(*d);
        ex.setSpreadsheetProvider(&rec);
        EXPECT_FALSE(ex.SaveEx(file));
        EXPECT_FALSE(ex.errorString().isEmpty());
    }
    EXPECT_EQ(readAll(dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls"))), broken);
    // The office dies under us.
    copyTree(sourceDir() + QStringLiteral("/data/ExcelBase"), QStringLiteral("ExcelBase2"));
    QFile::remove(dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls")));
    QFile::copy(dataPath(QStringLiteral("ExcelBase2/KV4BaseExcelNormal.xls")),
                dataPath(QStringLiteral("ExcelBase/KV4BaseExcelNormal.xls")));
    rec.killAfterStart = true;
    {
        ReportExport ex(*d);
        ex.setSpreadsheetProvider(&rec);
        EXPECT_FALSE(ex.SaveEx(file));
        EXPECT_FALSE(ex.errorString().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(rec.pids.size(), 2);
    for (qint64 pid : rec.pids)
        EXPECT_TRUE(gone(pid)) << pid;
}

TEST_F(CalcPluginTest, AnOfficeThatNeverAnswersIsEndedAtTheTimeOut)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("soffice"));
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    ASSERT_TRUE(writeAll(script, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    plugin.setOfficeProgram(script);
    plugin.setStartTimeout(1500);
    QString error;
    QElapsedTimer t;
    t.start();
    std::unique_ptr<SpreadsheetApp> app(plugin.start(error));
    EXPECT_FALSE(app);
    EXPECT_TRUE(error.contains(QStringLiteral("did not start"))) << error.toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    EXPECT_TRUE(gone(pid)) << pid;
}

// No LibreOffice (here: no plugin to load): the export offers CSV only,
// still writes CSV, and says why an .xls name cannot be written.
TEST_F(SettingsTest, WithoutThePluginOnlyCsvIsOffered)
{
    CalcPlugin none(QStringLiteral("/nonexistent/libtarnix_calc.so"));
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.whyUnavailable().isEmpty());
    auto d = fresh(kNormal);
    ReportExport ex(*d);
    ex.setSpreadsheetProvider(&none);
    EXPECT_EQ(ex.GetExtStr(), QStringLiteral("CSV File(*.csv)") + QChar(0) + QStringLiteral("*.csv"));
    EXPECT_TRUE(ex.SaveEx(home.file(QStringLiteral("r.csv"))));
    EXPECT_FALSE(ex.SaveEx(home.file(QStringLiteral("r.xls"))));
    EXPECT_FALSE(ex.errorString().isEmpty());
}

// tarnix itself does not need LibreOffice to start: nothing of UNO is
// among the libraries it loads.
TEST(CalcPluginLinking, TarnixNeedsNoLibreOffice)
{
    QProcess p;
    p.start(QStringLiteral("readelf"), {QStringLiteral("-d"), binDir() + QStringLiteral("/tarnix")});
    if (!p.waitForStarted())
        GTEST_SKIP() << "readelf is not installed";
    ASSERT_TRUE(p.waitForFinished());
    const QByteArray out = p.readAllStandardOutput();
    ASSERT_TRUE(out.contains("NEEDED")) << out.toStdString();
    EXPECT_FALSE(out.contains("libuno")) << out.toStdString();
    EXPECT_FALSE(out.contains("libreoffice")) << out.toStdString();
}

} // namespace
