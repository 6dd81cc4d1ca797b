// Two real copies of tarnix: the second hands its command line over and
// ends at once; the running one picks it up.
#include "LogRecords.h"
#include "platform/PrivateProfile.h"
#include "shell/mdlMain.h"
#include "platform/SingleCopy.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class tst_secondCopy : public QObject
{
    Q_OBJECT

    QString program() const { return binDir() + "/tarnix"; }

    QProcessEnvironment envFor(const TempHome &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // A data folder the running copy keeps: its stored version is the
    // program's own, so the start does not rebuild it under the test.
    static void keepDataFolder(const TempHome &home)
    {
        QDir().mkpath(home.dataFolder() + "/Log");
        PrivateProfile::writeString(home.dataFolder() + "/Tarnix.ini", "SYSTEM", "Version", mdlMain::getAppVersion());
    }

    // Where the copies started by envFor(home) keep their lock.
    QString lockFor(const TempHome &home) const
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
        const QString path = SingleCopy::lockPath(home.dataFolder());
        qputenv("XDG_RUNTIME_DIR", saved);
        return path;
    }

    // A running copy for the tests below, past its start.
    void startFirst(QProcess &first, const TempHome &home)
    {
        first.setProcessEnvironment(envFor(home));
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFor(home)), 5000);
    }

    void prepareHome(const TempHome &home)
    {
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        keepDataFolder(home);
    }

private slots:
    void aFileNameCp932CannotHoldArrivesWhole()
    {
        TempHome home;
        prepareHome(home);
        const QString file = home.path() + QString::fromUtf8("/caf\xC3\xA9 \xE3\x80\x9C.k4N");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QProcess first;
        startFirst(first, home);

        QProcess second;
        second.setProcessEnvironment(envFor(home));
        second.start(program(), {file});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);
        // The running copy goes past its check that the file exists and
        // starts the load only for a name that arrived whole: "caf?" would
        // be dropped without a record.
        const QString log = home.dataFolder() + "/Log/MainForm.log";
        QTRY_VERIFY_WITH_TIMEOUT(!logRecords(log).filter(QRegularExpression("Load File Start")).isEmpty(),
                                 10000);
        first.kill();
        first.waitForFinished(5000);
    }

    void twoHandOversWithinOnePollBothArrive()
    {
        TempHome home;
        prepareHome(home);
        QProcess first;
        startFirst(first, home);
        QProcess a, b;
        a.setProcessEnvironment(envFor(home));
        b.setProcessEnvironment(envFor(home));
        // Names of no setting file: a missing one would hold the running
        // copy on the message that tells so, and the transport is what is
        // tried here.
        a.start(program(), {"one.txt"});
        QVERIFY(a.waitForFinished(5000));
        b.start(program(), {"two.txt"});
        QVERIFY(b.waitForFinished(5000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QString log = home.dataFolder() + "/Log/MainForm.log";
        QTRY_VERIFY_WITH_TIMEOUT(logRecords(log).contains("[N]:Command Recieveone.txt") &&
                                     logRecords(log).contains("[N]:Command Recievetwo.txt"),
                                 10000);
        first.kill();
        first.waitForFinished(5000);
    }

    void aHandOverThatCannotBeStoredEndsWithAnError_data()
    {
        QTest::addColumn<bool>("iniIsAFolder");
        QTest::newRow("mailbox never emptied") << false;
        QTest::newRow("program INI unusable") << true;
    }

    void aHandOverThatCannotBeStoredEndsWithAnError()
    {
        QFETCH(bool, iniIsAFolder);
        TempHome home;
        prepareHome(home);
        const QString ini = home.dataFolder() + "/Tarnix.ini";
        // This process plays a running copy that never looks at its mailbox.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
        SingleCopy running(home.dataFolder());
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(running.tryAcquire());
        if (iniIsAFolder) {
            QVERIFY(QFile::remove(ini));
            QVERIFY(QDir().mkpath(ini));
        } else {
            QVERIFY(PrivateProfile::writeString(ini, "SYSTEM", "COMMAND", "earlier.k4N"));
        }

        QProcess second;
        second.setProcessEnvironment(envFor(home));
        second.start(program(), {"plant.k4N"});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY(second.exitCode() != 0);
        const QString err = QString::fromLocal8Bit(second.readAllStandardError());
        QVERIFY2(err.contains("plant.k4N"), qPrintable(err));
        if (!iniIsAFolder)
            QCOMPARE(PrivateProfile::readString(ini, "SYSTEM", "COMMAND").value_or(""), "earlier.k4N");
    }

    void secondCopyHandsOverAndEnds_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("stored");
        QTest::newRow("setting file") << QStringList{"@/plant.k4N"} << "@/plant.k4N";
        QTest::newRow("with blanks") << QStringList{"@/my plant.k4N"} << "@/my plant.k4N";
        QTest::newRow("switches too") << QStringList{"missing.k4N", "/v3"} << "missing.k4N /v3";
        QTest::newRow("empty") << QStringList{} << "";
        QTest::newRow("line break") << QStringList{"x.k4N\n[SYSTEM]\nVersion=0"} << "x.k4N [SYSTEM] Version=0";
    }

    void secondCopyHandsOverAndEnds()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, stored);
        TempHome home;
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        const QString data = home.dataFolder();
        keepDataFolder(home);
        for (QString &a : args)
            a.replace("@", home.path());
        stored.replace("@", home.path());
        for (const QString &a : args) {
            if (a.endsWith(".k4N") && a.startsWith('/')) {
                QFile f(a);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }

        QProcess first;
        first.setProcessEnvironment(envFor(home));
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        // The first copy holds the lock once it is past its start.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFor(home)), 5000);

        QProcess second;
        second.setProcessEnvironment(envFor(home));
        QElapsedTimer clock;
        clock.start();
        second.start(program(), args);
        QVERIFY(second.waitForFinished(5000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        const QStringList recs = logRecords(data + "/Log/Command.log");
        QCOMPARE(recs.size(), 1);
        QCOMPARE(recs.first(), "[N]:Command:" + stored);
        // The running copy takes the command line out of the mailbox (a
        // blank line is nothing to take) and leaves a single blank there.
        const QString ini = data + "/Tarnix.ini";
        const QString received = "[N]:Command Recieve" + stored;
        if (stored.trimmed().isEmpty()) {
            QTest::qWait(1200);
            QVERIFY(logRecords(data + "/Log/MainForm.log").filter("Command Recieve").isEmpty());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(logRecords(data + "/Log/MainForm.log").contains(received), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(PrivateProfile::readString(ini, "SYSTEM", "COMMAND").value_or("<none>"),
                                  QString(), 10000);

        first.kill();
        first.waitForFinished(5000);
    }

    void twoCopiesStartedTogetherGiveOneRunningCopy()
    {
        TempHome home;
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        keepDataFolder(home);
        QProcess a, b;
        a.setProcessEnvironment(envFor(home));
        b.setProcessEnvironment(envFor(home));
        // No setting files (see above): the running copy must stay free.
        a.start(program(), {"a.txt"});
        b.start(program(), {"b.txt"});
        QVERIFY(a.waitForStarted(5000) && b.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 5000);
        QTest::qWait(300);
        const bool aEnded = a.state() == QProcess::NotRunning;
        QProcess &ended = aEnded ? a : b;
        QProcess &running = aEnded ? b : a;
        QCOMPARE(running.state(), QProcess::Running);
        QCOMPARE(ended.exitCode(), 0);
        // The running copy got the other's command line.
        const QString handed = aEnded ? "a.txt" : "b.txt";
        QTRY_VERIFY_WITH_TIMEOUT(
            logRecords(home.dataFolder() + "/Log/MainForm.log").contains("[N]:Command Recieve" + handed), 3000);
        running.kill();
        running.waitForFinished(5000);
    }

    void onlyCopyStartsEvenWithAStaleLock()
    {
        // A copy that died leaves its lock file; the next start is the only
        // copy and shows its window (keeps running).
        TempHome home;
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        keepDataFolder(home);
        QProcess dead;
        dead.setProcessEnvironment(envFor(home));
        dead.start(program(), {});
        QVERIFY(dead.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFor(home)), 5000);
        dead.kill();
        QVERIFY(dead.waitForFinished(5000));

        QProcess next;
        next.setProcessEnvironment(envFor(home));
        next.start(program(), {"plant.k4N"});
        QVERIFY(next.waitForStarted(5000));
        QVERIFY(!next.waitForFinished(1500));
        QVERIFY2(!QFileInfo::exists(home.dataFolder() + "/Log/Command.log"), "it did not hand over");
        QVERIFY(QFileInfo::exists(lockFor(home)));
        next.kill();
        next.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(tst_secondCopy)
#include "tst_secondCopy.moc"
