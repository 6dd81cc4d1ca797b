// The refresh of the per-user data folder, with a small stand-in for the
// Data installer made here: a shell script that fills the folder it sits in.
#include "LogRecords.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "platform/PrivateProfile.h"
#include "ScriptedMessages.h"
#include "StandInData.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace mdlMain;

namespace {

QStringList g_warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtWarningMsg)
        g_warnings << msg;
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QVERIFY(writeAll(path, bytes));
    if (executable)
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner));
}

} // namespace

class tst_initUserData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;
    QString m_program;

    QString data() const { return m_home->dataFolder(); }
    QStringList programLog() const { return logRecords(data() + "/Log/Tarnix.log"); }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        resetGlobals();
        m_program = m_home->file("program");
        writeFile(m_program + "/Data.run", kStandInData, true);
        setProgramFolder(m_program);
        g_warnings.clear();
        qInstallMessageHandler(collect);
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        delete frmSplash::loaded();
        setProgramFolder(QString());
        resetGlobals();
        m_home.reset();
    }

    void refreshReplacesTheWholeFolder()
    {
        // An outdated folder: another version stored, logs, nested and
        // read-only content, and a link to a file that is not ours.
        writeFile(data() + "/Tarnix.ini", "[SYSTEM]\r\nVersion=0.90.0000\r\nLangFileName=en.txt\r\n");
        writeFile(data() + "/Log/Command.log", "old");
        writeFile(data() + "/Log/MainForm.log", "old");
        writeFile(data() + "/Data/01_Old/01_X.csv", "old");
        writeFile(data() + "/locked/inner/file.txt", "old");
        QFile::setPermissions(data() + "/locked/inner/file.txt", QFileDevice::ReadOwner);
        QFile::setPermissions(data() + "/locked/inner", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        writeFile(m_home->file("mine.txt"), "keep");
        QVERIFY(QFile::link(m_home->file("mine.txt"), data() + "/link.txt"));
        QVERIFY(PrivateProfile::readString(data() + "/Tarnix.ini", "SYSTEM", "Version").value_or("") !=
                getAppVersion());

        // A second refresh asked for while this one pauses is refused.
        bool nestedSawRefresh = false;
        QTimer::singleShot(300, [&] {
            nestedSawRefresh = userDataRefreshing() && !initUserData();
        });
        QElapsedTimer t;
        t.start();
        QVERIFY(initUserData());
        const qint64 took = t.elapsed();
        QCOMPARE(lastRefreshError(), QString());
        QVERIFY(!userDataRefreshing());
        QVERIFY(nestedSawRefresh);
        QVERIFY2(took >= 2000 && took < 9000, qPrintable(QString::number(took)));

        QCOMPARE(frmSplash::loaded() ? frmSplash::loaded()->caption() : QString(), QString("UserDataDeleting"));
        for (const char *gone :
             {"Tarnix.ini", "Log/Command.log", "Log/MainForm.log", "Data/01_Old", "locked", "link.txt"})
            QVERIFY2(!QFileInfo::exists(data() + "/" + gone) && !QFileInfo(data() + "/" + gone).isSymLink(), gone);
        QCOMPARE(QFile(m_home->file("mine.txt")).size(), 4);

        // Filled by the copy of Data, which ran in the data folder without
        // arguments and stays there.
        QVERIFY(QFileInfo(data() + "/Log").isDir());
        QCOMPARE(readVersionFile(data() + "/Data"), QString("V1.10"));
        QVERIFY(QFileInfo::exists(data() + "/Lang/JP.TXT"));
        QVERIFY(QFileInfo(data() + "/Data").isDir());
        QVERIFY(QFileInfo(data() + "/Data.run").isExecutable());
        QFile ran(data() + "/ran");
        QVERIFY(ran.open(QIODevice::ReadOnly));
        QCOMPARE(ran.readAll().trimmed(), ("0 " + data()).toLocal8Bit());
        QCOMPARE(programLog(), QStringList{"[N]:DataFolderLoaded."});
        QCOMPARE(g_warnings.filter("already running").size(), 1);
    }

    void firstStartWithAnEmptyDataHome()
    {
        // An empty XDG_DATA_HOME means ~/.local/share, as it always does.
        qputenv("XDG_DATA_HOME", "");
        QCOMPARE(getUserDataFolder(), m_home->path() + "/.local/share/Tarnix");
        QVERIFY(!QFileInfo::exists(data()));
        initUserData();
        QCOMPARE(readVersionFile(data() + "/Data"), QString("V1.10"));
        QCOMPARE(programLog(), QStringList{"[N]:DataFolderLoaded."});
        QVERIFY(g_warnings.isEmpty());
    }

    void theInstallerBesideTheProgramFillsTheFolder()
    {
        // The Data the build puts next to tarnix, with its shipped block:
        // silent extraction into the folder that holds the copy.
        if (!QFileInfo(binDir() + "/Data.run").isFile())
            QSKIP("Data is not built");
        setProgramFolder(binDir());
        initUserData();
        QVERIFY(!readVersionFile(data() + "/Data").isEmpty());
        QVERIFY(QFileInfo(data() + "/Log").isDir());
    }

    void failuresAreLoggedAsWhatTheyWere_data()
    {
        QTest::addColumn<QByteArray>("installer");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << "not found";
        QTest::newRow("not a program") << QByteArray("\x7f" "ELF garbage") << "could not be started";
    }

    void failuresAreLoggedAsWhatTheyWere()
    {
        QFETCH(QByteArray, installer);
        QFETCH(QString, why);
        QFile::remove(m_program + "/Data.run");
        if (!installer.isEmpty())
            writeFile(m_program + "/Data.run", installer, true);
        writeFile(data() + "/Tarnix.ini", "[SYSTEM]\r\nVersion=0.90.0000\r\n");
        // What an earlier refresh left must not run either.
        writeFile(data() + "/Data.run", kStandInData, true);

        QElapsedTimer t;
        t.start();
        QVERIFY(!initUserData());
        QVERIFY(t.elapsed() < 6000);
        QVERIFY2(lastRefreshError().contains(why), qPrintable(lastRefreshError()));
        QVERIFY(!QFileInfo::exists(data() + "/Tarnix.ini"));
        QVERIFY(!QFileInfo::exists(data() + "/ran"));
        QVERIFY(QFileInfo(data() + "/Log").isDir());
        const QStringList recs = programLog();
        QCOMPARE(recs.size(), 1);
        QVERIFY2(recs.first().startsWith("[E]:initUserData: ") && recs.first().contains(why),
                 qPrintable(recs.first()));
        QVERIFY(!recs.first().contains("DataFolderLoaded."));
    }

    void anUnsafeFolderIsLeftAlone_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("why");
        QTest::newRow("relative data home") << "relative/share" << false << "not an absolute path";
        QTest::newRow("folder is a link") << "" << true << "symbolic link";
    }

    void anUnsafeFolderIsLeftAlone()
    {
        QFETCH(QString, dataHome);
        QFETCH(bool, link);
        QFETCH(QString, why);
        const QString target = m_home->file("important");
        writeFile(target + "/Tarnix.ini", "[SYSTEM]\r\nVersion=0.90.0000\r\n");
        writeFile(target + "/work/plant.k4N", "keep");
        if (link) {
            QDir().mkpath(m_home->path() + "/.local/share");
            QVERIFY(QFile::link(target, data()));
        } else {
            qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
            const QString saved = QDir::currentPath();
            QDir::setCurrent(m_home->path());
            writeFile(dataHome + "/Tarnix/work/plant.k4N", "keep");
            QVERIFY(!initUserData());
            QVERIFY(QFileInfo::exists(dataHome + "/Tarnix/work/plant.k4N"));
            QVERIFY(!QFileInfo::exists(dataHome + "/Tarnix/Data"));
            QVERIFY(!QFileInfo::exists(dataHome + "/Tarnix/Lang"));
            QDir::setCurrent(saved);
        }
        if (link) {
            QVERIFY(!initUserData());
            QVERIFY(QFileInfo(data()).isSymLink());
        }
        QVERIFY(QFileInfo::exists(target + "/Tarnix.ini"));
        QVERIFY(QFileInfo::exists(target + "/work/plant.k4N"));
        QVERIFY(!QFileInfo::exists(target + "/Data"));
        QVERIFY(!QFileInfo::exists(target + "/ran"));
        QVERIFY2(!QFileInfo::exists(target + "/Lang"), "nothing is written into it either");
        QCOMPARE(g_warnings.size(), 1);
        QVERIFY2(g_warnings.first().contains(why), qPrintable(g_warnings.first()));
        QVERIFY(lastRefreshError().contains(why));
    }

    // The settings object exists before the first start's refresh fills
    // the library: its slots must list the library that came in.
    void theFirstStartsSlotsSeeTheLibraryDataBrought()
    {
        if (!QFileInfo(binDir() + "/Data.run").isFile())
            QSKIP("Data is not built");
        setProgramFolder(binDir());
        ScriptedMessages messages;
        frmMain m;
        QCOMPARE(m.m_DevData.GetDeviceData(1)->GetDeviceMax(), 0);
        m.show();
        m.Initialize();
        QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 6000));
        QVERIFY(!readVersionFile(data() + "/Data").isEmpty());
        QVERIFY(m.m_DevData.GetDeviceData(1)->GetDeviceMax() > 0);
        QVERIFY(!m.m_DevData.GetDeviceData(1)->DeviceName.isEmpty());
        QCOMPARE(messages.asked.size(), 0);
        QVERIFY(m.close());
    }

    // The start that finds another version stored: a refresh that failed
    // is told to the user once the splash has gone, and the exit does not
    // store the version over it, so the next start tries again.
    void aFailedRefreshIsToldAndTriedAgain_data()
    {
        QTest::addColumn<bool>("installer");
        QTest::newRow("Data fills the folder") << true;
        QTest::newRow("no Data beside the program") << false;
    }

    void aFailedRefreshIsToldAndTriedAgain()
    {
        QFETCH(bool, installer);
        if (!installer)
            QFile::remove(m_program + "/Data.run");
        writeFile(data() + "/Tarnix.ini", "[SYSTEM]\r\nVersion=0.90.0000\r\n");
        ScriptedMessages messages;
        {
            frmMain m;
            m.show();
            m.Initialize();
            QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 4000));
            QTest::qWait(100);
            if (installer) {
                QCOMPARE(messages.asked.size(), 0);
            } else {
                QCOMPARE(messages.asked.size(), 1);
                QVERIFY(messages.asked[0].prompt.contains("could not be refreshed"));
                QVERIFY2(messages.asked[0].prompt.contains("not found"), qPrintable(messages.asked[0].prompt));
                QCOMPARE(messages.asked[0].buttons, 48);
            }
            QVERIFY(m.close());
        }
        const QString stored = PrivateProfile::readString(data() + "/Tarnix.ini", "SYSTEM", "Version").value_or("");
        QCOMPARE(stored == getAppVersion(), installer);
        QVERIFY(stored != "0.90.0000");
    }
};

QTEST_MAIN(tst_initUserData)
#include "tst_initUserData.moc"
