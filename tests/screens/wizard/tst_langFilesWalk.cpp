// The shipped language files against the program itself: a fresh data
// folder with data/Lang in it, the program's own main window and step table,
// and a walk through every step of the three modes, the register-map views,
// the about box, the copy dialog and the progress window, once in Japanese
// and once in English. Every text the program looks up is in the files, so
// nothing is written back: both files stay byte for byte as shipped.
//
// Two switches serve the tools that make the files and the pictures:
//   TARNIX_LANG_DUMP=<folder>  the walk starts from empty language files and
//                              copies what the program wrote into <folder>
//                              (the keys and their designed texts);
//   TARNIX_SHOT_DIR=<folder>   a picture of the window at every step.
#include "MainWindowRun.h"
#include "WizardFixture.h"

#include "app/StepTable.h"
#include "library/clsINI.h"
#include "model/DeviceMode.h"
#include "screens/simple/uscStepSimple.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/frmCopy.h"
#include "screens/wizard/uscModeSelect.h"
#include "shell/contract/StepCode.h"
#include "shell/frmMain.h"
#include "shell/frmProgress.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTimer>

using namespace wizardtest;

namespace {

const QStringList kLangFiles{QStringLiteral("JP.TXT"), QStringLiteral("en.txt")};

QString shippedLang() { return sourceDir() + QStringLiteral("/data/Lang/"); }

// "[Section]key" of every entry of a language file.
QSet<QString> keysOf(const QByteArray &bytes)
{
    QSet<QString> out;
    QString section;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            section = QString::fromLatin1(line.mid(1, line.size() - 2));
        else if (const int eq = line.indexOf('='); eq > 0)
            out.insert(u'[' + section + u']' + QString::fromLatin1(line.left(eq)));
    }
    return out;
}

// Closes every modal window the walk opens (after its picture, when
// pictures are asked for) as soon as it is up.
class ModalCloser : public QObject
{
public:
    std::function<void(QWidget *)> seen;
    ModalCloser()
    {
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            QTest::qWait(20);
            if (seen)
                seen(w);
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

class tst_langFilesWalk : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmMain> main;
    QString dumpDir = qEnvironmentVariable("TARNIX_LANG_DUMP");
    QString shotDir = qEnvironmentVariable("TARNIX_SHOT_DIR");
    QString lang;

    StepScreen *current() const { return main->stepScreen(main->NowIndex()); }
    void key(int fkey)
    {
        current()->pressFunctionKey(fkey);
        QTest::qWait(10);
    }
    QString tag() const { return lang.startsWith(u'J') ? QStringLiteral("ja") : QStringLiteral("en"); }
    void shot(const QString &name, QWidget *w)
    {
        if (shotDir.isEmpty())
            return;
        QDir().mkpath(shotDir);
        QTest::qWait(50);
        w->grab().save(shotDir + u'/' + name + u'-' + tag() + QStringLiteral(".png"));
    }
    void shotStep()
    {
        shot(QStringLiteral("step%1").arg(main->NowIndex(), 2, 10, QChar(u'0')), main.get());
    }

    // Closes every other window that is open, after its picture.
    void closeViews(const QString &name)
    {
        QTest::qWait(30);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == main.get() || !w->isVisible() || w == env.host.get())
                continue;
            shot(name, w);
            w->close();
        }
        QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 3000));
    }

    // Waits for the transfer of the current step to end.
    bool transferEnds()
    {
        return QTest::qWaitFor([this] { return !current()->TransState(); }, 20000);
    }

    // Steps on with F7 from the step after the mode screen up to the
    // confirmation step of mode, with one picture a step.
    void forwardToConfirmation(qint32 mode)
    {
        const qint32 confirm = 10 * mode + frmMain::confirmationStep(mode);
        for (int guard = 0; main->NowIndex() != confirm && guard < 10; ++guard) {
            shotStep();
            const qint32 before = main->NowIndex();
            // The Simple R/W lists show the write or the read icon.
            if (auto *list = qobject_cast<uscStepSimple *>(current()))
                QVERIFY(!list->Image1->pixmap().isNull());
            if (before % 10 == 2)
                main->m_DevData.setDeviceCount(QStringLiteral("31"));
            key(7);
            if (main->NowIndex() == before)
                emit current()->ToNextPage(StepCode::Next);
            QVERIFY2(main->NowIndex() != before, qPrintable(env.messageTexts().join(u'|')));
        }
        QCOMPARE(main->NowIndex(), confirm);
        shotStep();
    }

    void walkMode(qint32 mode)
    {
        // Start screen, then the mode screen with the mode chosen.
        QCOMPARE(main->NowIndex() % 10, 0);
        QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 5000));
        shotStep();
        // The version read of the start screen comes before its F7.
        key(5);
        QTest::qWait(50);
        key(7);
        // After a read-back the start screen holds its F7 until a new
        // version read; the step goes on as F7 would.
        if (main->NowIndex() % 10 == 0)
            emit current()->ToNextPage(StepCode::Next);
        QCOMPARE(main->NowIndex() % 10, 1);
        auto *modes = qobject_cast<uscModeSelect *>(current());
        QVERIFY(modes);
        // Each mode's picture, drawn at build time beside the program.
        for (qint32 m : {0, 1, 2})
            QVERIFY(!modes->Image1.value(m)->pixmap().isNull());
        for (qint32 m : {0, 1, 2}) {
            // Every mode chosen once: each choice refreshes the settings.
            modes->Option1.value(m)->click();
            QTest::qWait(10);
            if (m != mode && mode == 0)
                shot(QStringLiteral("step01-mode%1").arg(m), main.get());
        }
        modes->Option1.value(mode)->click();
        QVERIFY(modes->Option1.value(mode)->isChecked());
        // A read-back takes the device's mode: the mode screen may stand in
        // any mode's slot here, so its picture is the first walk's.
        if (mode == DeviceMode::Normal)
            shotStep();
        key(7);
        if (main->NowIndex() % 10 == 1)
            emit current()->ToNextPage(StepCode::Next);
        QVERIFY2(main->NowIndex() == 10 * mode + 2, qPrintable(env.messageTexts().join(u'|')));
        forwardToConfirmation(mode);

        // The register-map views and the about box over the confirmation
        // step, modal, closed at once.
        ModalCloser closer;
        closer.seen = [this, mode](QWidget *w) { shot(w->objectName() + QString::number(mode), w); };
        const bool simple = mode == DeviceMode::SimpleRW;
        main->ShowTrigger(simple);
        main->ShowTable(simple);
        // The completion-code and read-trigger views stay open beside the
        // window (which waits, disabled, until they close).
        main->ShowCompCode();
        closeViews(QStringLiteral("frmAddresConfC%1").arg(mode));
        main->ShowReadTrigger();
        closeViews(QStringLiteral("frmAddresConfR%1").arg(mode));
        main->ShowVersion();

        // The send, answered by the built-in dummy device, and back.
        emit current()->ToNextPage(StepCode::Send);
        QCOMPARE(main->NowIndex(), 10 * mode + frmMain::sendStep(mode));
        QVERIFY(transferEnds());
        shotStep();
        emit current()->ToNextPage(StepCode::Back);
        // Back to the start: every Back on the way.
        for (int guard = 0; main->NowIndex() % 10 != 0 && guard < 10; ++guard)
            emit current()->ToNextPage(StepCode::Back);
        QCOMPARE(main->NowIndex() % 10, 0);

        // The read-back, and back to the start.
        emit current()->ToNextPage(StepCode::ReadBack);
        QCOMPARE(main->NowIndex() % 10, 8);
        QVERIFY(transferEnds());
        shotStep();
        emit current()->ToNextPage(StepCode::Back);
        QCOMPARE(main->NowIndex() % 10, 0);
    }

private slots:
    void init()
    {
        QVERIFY(env.setUp());
        gDummyMode = true;
        gDummyDelay = 1;
        const QString folder = mdlMain::getLangFolder() + u'/';
        QDir().mkpath(folder);
        for (const QString &f : kLangFiles) {
            if (dumpDir.isEmpty())
                QVERIFY(QFile::copy(shippedLang() + f, folder + f));
            else
                QVERIFY(writeAll(folder + f, QByteArray()));
        }
    }
    void cleanup()
    {
        QVERIFY(stopMainWindow(main));
        env.tearDown();
    }

    void everyScreenFindsItsTextsInTheShippedFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &f : kLangFiles)
            QTest::newRow(qPrintable(f)) << f;
    }
    void everyScreenFindsItsTextsInTheShippedFiles()
    {
        QFETCH(QString, file);
        lang = file;
        gLib().saveINIParam(QStringLiteral("SYSTEM"), QStringLiteral("LangFileName"), file);
        QVERIFY(startMainWindow(main));
        QCOMPARE(gLib().LanguageFileName(), file);

        for (qint32 mode : {DeviceMode::Normal, DeviceMode::SimpleRW, DeviceMode::Compatible}) {
            walkMode(mode);
            if (QTest::currentTestFailed())
                return;
        }

        // The copy dialog of the instrument step and the progress window of
        // a setting file's load.
        {
            ModalCloser closer;
            closer.seen = [this](QWidget *w) { shot(QStringLiteral("frmCopy"), w); };
            frmCopy copy(main.get());
            copy.showModal(main.get(), 1);
        }
        {
            auto *progress = new frmProgress;
            progress->showModeless(main.get(), QStringLiteral("-"), 10);
            shot(QStringLiteral("frmProgress"), progress);
            progress->FormClose();
        }
        QVERIFY(stopMainWindow(main));

        const QString folder = mdlMain::getLangFolder() + u'/';
        if (!dumpDir.isEmpty()) {
            QDir().mkpath(dumpDir);
            QFile::remove(dumpDir + u'/' + file);
            QVERIFY(QFile::copy(folder + file, dumpDir + u'/' + file));
            return;
        }
        // Both files as shipped: nothing was missing in either.
        for (const QString &f : kLangFiles) {
            const QByteArray now = readAll(folder + f);
            const QByteArray shipped = readAll(shippedLang() + f);
            const QStringList added = (keysOf(now) - keysOf(shipped)).values();
            QVERIFY2(added.isEmpty(), qPrintable(f + QStringLiteral(" lacks: ") + added.join(u' ')));
            QStringList changed;
            const QList<QByteArray> before = shipped.split('\n');
            for (const QByteArray &line : now.split('\n'))
                if (!before.contains(line))
                    changed << QString::fromLocal8Bit(line.trimmed());
            QVERIFY2(now == shipped, qPrintable(f + QStringLiteral(" was rewritten: ") + changed.join(u' ')));
        }
    }
};

QTEST_MAIN(tst_langFilesWalk)
#include "tst_langFilesWalk.moc"
