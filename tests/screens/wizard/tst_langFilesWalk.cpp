// The shipped language files against the program itself: a fresh data
// folder with data/Lang in it, the program's own main window and step table,
// and a walk through every step of the three modes, the register-map views,
// the about box, the copy dialog and the progress window, once in Japanese
// and once in English. On the way: the CSV and the spreadsheet report and a
// setting file of each mode, each file opened again from the start screen,
// and the questions and messages the screens raise. A second walk meets a
// device on a pseudo-terminal that refuses each kind of frame of a send and
// of a read-back, garbles a reply, answers with codes of its own and stays
// silent, and the confirmation step's connection check meets a silent
// device and a port that does not open. Reports and saves that cannot be
// written say why. Every text the program looks up is in the files, so
// nothing is written back: both files stay byte for byte as shipped.
//
// Two switches serve the tools that make the files and the pictures:
//   TARNIX_LANG_DUMP=<folder>  the walk starts from empty language files and
//                              copies what the program wrote into <folder>
//                              (the keys and their designed texts);
//   TARNIX_SHOT_DIR=<folder>   a picture of the window at every step.
#include "MainWindowRun.h"
#include "WizardFixture.h"

#include "Kv4dSim.h"
#include "screens/transfer/ScreenTestHelpers.h"

#include "app/StepTable.h"
#include "library/clsINI.h"
#include "model/DeviceMode.h"
#include "platform/Codepage.h"
#include "screens/simple/uscStepSimple.h"
#include "screens/transfer/TransferScreen.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/frmCopy.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "shell/contract/ConfirmationScreen.h"
#include "shell/contract/StepCode.h"
#include "shell/frmMain.h"
#include "shell/frmProgress.h"
#include "shell/frmSplash.h"
#include "shell/frmVersion.h"
#include "shell/mdlMain.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

using namespace wizardtest;

namespace {

const QStringList kLangFiles{QStringLiteral("JP.TXT"), QStringLiteral("en.txt")};
constexpr int kYes = 6;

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
    // In English no caption, title, tab or grid header of the window is
    // Japanese (the data the lists and grids show may be).
    void noJapaneseShown(QWidget *root, const QString &where)
    {
        if (tag() != QStringLiteral("en") || !dumpDir.isEmpty())
            return;
        const auto japanese = [](const QString &t) {
            return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        };
        QStringList found;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(root))
                continue;
            QStringList texts;
            if (auto *l = qobject_cast<QLabel *>(w))
                texts << l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                texts << b->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                texts << g->title();
            else if (auto *tabs = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    texts << tabs->tabText(i);
            else if (auto *grid = qobject_cast<QTableView *>(w))
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    texts << grid->model()->headerData(c, Qt::Horizontal).toString();
            for (const QString &t : texts)
                if (japanese(t))
                    found << w->objectName() + u'=' + t;
        }
        QVERIFY2(found.isEmpty(), qPrintable(where + QStringLiteral(": ") + found.join(u' ')));
    }
    void shotStep()
    {
        noJapaneseShown(main.get(), QStringLiteral("step %1").arg(main->NowIndex()));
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

    QString settingFile(qint32 mode) const
    {
        static const char *const ext[] = {".k4N", ".k4S", ".k4C"};
        return env.home->file(QStringLiteral("walk%1-%2").arg(mode).arg(tag()) + QLatin1String(ext[mode]));
    }

    // The start screen's own messages: Next with "open a file" chosen and
    // no file named, and the reasons setting files are refused.
    void startScreenMessages()
    {
        auto *start = qobject_cast<uscStep1 *>(current());
        QVERIFY(start);
        const qsizetype asked = env.dialogs.messages.size();
        start->optMenu.value(1)->click();
        key(7);
        QCOMPARE(env.dialogs.messages.size(), asked + 1);
        QCOMPARE(main->NowIndex() % 10, 0);
        // Files the program refuses, each with its reason: one that is no
        // setting file, one of a newer version, one cut short.
        const QList<QByteArray> refused{
            "not a setting file\r\n",
            "[SYSTEM]\r\nAppName=KV4 Setting Data File\r\nVersion=99.0\r\nDeviceMode=0\r\n",
            "[SYSTEM]\r\nAppName=KV4 Setting Data File\r\nVersion=1.0\r\nDeviceMode=0\r\nDeviceCount=2\r\n"};
        for (int i = 0; i < refused.size(); ++i) {
            const QString path = env.home->file(QStringLiteral("refused%1.k4N").arg(i));
            QVERIFY(writeAll(path, refused.at(i)));
            env.dialogs.fileAnswer = {true, path, 0};
            const qsizetype before = env.dialogs.messages.size();
            start->Command3->click();
            QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 5000));
            QVERIFY2(env.dialogs.messages.size() == before + 1, qPrintable(path));
        }
        env.dialogs.fileAnswer = {};
        start->optMenu.value(0)->click();
    }

    // On the confirmation step: the CSV report in the file's words and,
    // where the office is there, the spreadsheet report; a save that
    // cannot be made, then the setting file; in Simple R/W mode the
    // question before both lists are cleared.
    void exportsAndSave(qint32 mode)
    {
        clsCommonData &d = main->m_DevData;
        const QString base = env.home->file(QStringLiteral("report%1-%2").arg(mode).arg(tag()));
        // Every instrument, so that the send names every instrument's
        // command; the first two with registers at one placement, so that
        // the save (and the reports, where they check) ask the overlap
        // question, answered Yes.
        d.setDeviceCount(QStringLiteral("31"));
        for (qint32 i : {1, 2}) {
            clsDeviceData &slot = *d.GetDeviceData(i);
            if (slot.GetDregCount() == 0) {
                slot.setFolderIndex(QStringLiteral("0"));
                slot.setDeviceIndex(QStringLiteral("0"));
                slot.setTypeIndex(QStringLiteral("0"));
            }
            QVERIFY(slot.GetDregCount() > 0);
        }
        d.GetDeviceData(2)->mlDReg = d.GetDeviceData(1)->mlDReg;
        env.dialogs.messageAnswer = kYes;
        const qsizetype asked = env.dialogs.messages.size();
        env.dialogs.fileAnswer = {true, base + QStringLiteral(".csv"), 0};
        key(3);
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(base + QStringLiteral(".csv")); }, 10000));
        const QString csv = Codepage::fromAnsi(readAll(base + QStringLiteral(".csv")));
        // The labels in the file's words: Japanese ones in Japanese, no
        // English label left among them.
        const bool ja = tag() == QStringLiteral("ja");
        if (dumpDir.isEmpty()) {
            QVERIFY2(csv.contains(ja ? QString::fromUtf8("接続台数") : QStringLiteral("Device Count")),
                     qPrintable(csv.left(300)));
            QVERIFY2(csv.contains(QLatin1String("Common Setting")) != ja, qPrintable(csv.left(300)));
        }
        // A report that cannot be written says why (a save makes missing
        // folders, so the folder named is a file).
        QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 10000));
        const QString notAFolder = env.home->file(QStringLiteral("not-a-folder"));
        QVERIFY(writeAll(notAFolder, "a file"));
        const QString overlap = gLib().tranStr(QStringLiteral("Areyousuretheaddressisaduplicate"));
        const auto failureTold = [&](qsizetype before) {
            return env.dialogs.messages.size() > before && env.dialogs.messages.last().first != overlap;
        };
        const qsizetype beforeCsv = env.dialogs.messages.size();
        env.dialogs.fileAnswer = {true, notAFolder + QStringLiteral("/report.csv"), 0};
        key(3);
        QVERIFY2(failureTold(beforeCsv), qPrintable(env.messageTexts().join(u'|')));
        QVERIFY(!env.dialogs.fileRequests.isEmpty());
        if (env.dialogs.fileRequests.last().filters.size() > 1) {
            env.dialogs.fileAnswer = {true, base + QStringLiteral(".xls"), 1};
            key(3);
            QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(base + QStringLiteral(".xls")); }, 30000),
                     qPrintable(env.messageTexts().join(u'|')));
            QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 10000));
            // Without its template the spreadsheet report says why.
            const QString excel = mdlMain::getUserDataFolder() + QStringLiteral("/ExcelBase");
            QVERIFY(QDir().rename(excel, excel + QStringLiteral(".away")));
            const qsizetype beforeXls = env.dialogs.messages.size();
            env.dialogs.fileAnswer = {true, base + QStringLiteral("-none.xls"), 1};
            key(3);
            QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 10000));
            QVERIFY(QDir().rename(excel + QStringLiteral(".away"), excel));
            QVERIFY2(failureTold(beforeXls), qPrintable(env.messageTexts().join(u'|')));
            QVERIFY(!QFile::exists(base + QStringLiteral("-none.xls")));
        }
        // A save that cannot be made says so.
        const qsizetype beforeSave = env.dialogs.messages.size();
        env.dialogs.fileAnswer = {true, notAFolder + QStringLiteral("/walk.k4N"), 0};
        key(8);
        QVERIFY2(failureTold(beforeSave), qPrintable(env.messageTexts().join(u'|')));
        QFile::remove(settingFile(mode));
        env.dialogs.fileAnswer = {true, settingFile(mode), 0};
        key(8);
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(settingFile(mode)); }, 10000));
        env.dialogs.fileAnswer = {};
        env.dialogs.messageAnswer = 0;
        QVERIFY2(env.dialogs.messages.size() > asked, "no overlap question");
        if (mode == DeviceMode::SimpleRW) {
            // The question before both lists are cleared, answered No.
            clsRWData &e = *d.GetWData(1);
            const qint32 dev = e.DevNo;
            e.DevNo = 1;
            const qsizetype before = env.dialogs.messages.size();
            QVERIFY(!d.SimpleDataClear());
            QCOMPARE(env.dialogs.messages.size(), before + 1);
            e.DevNo = dev;
        }
    }

    // From the start screen: the setting file of mode opened as a user
    // opens one, shown on its confirmation step, and back to the start.
    void openSettingFile(qint32 mode)
    {
        auto *start = qobject_cast<uscStep1 *>(current());
        QVERIFY(start);
        start->optMenu.value(1)->click();
        env.dialogs.fileAnswer = {true, settingFile(mode), 0};
        start->Command3->click();
        env.dialogs.fileAnswer = {};
        QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 5000));
        QCOMPARE(main->m_DevData.sDataFileName, settingFile(mode));
        key(7);
        // After a read-back the start screen holds its F7 until a new
        // version read; the step goes on as F7 would.
        if (main->NowIndex() % 10 == 0)
            emit current()->ToNextPage(StepCode::FileOpened);
        QCOMPARE(main->NowIndex(), 10 * mode + frmMain::confirmationStep(mode));
        shot(QStringLiteral("opened%1").arg(mode), main.get());
        for (int guard = 0; main->NowIndex() % 10 != 0 && guard < 10; ++guard)
            emit current()->ToNextPage(StepCode::Back);
        QCOMPARE(main->NowIndex() % 10, 0);
        start->optMenu.value(0)->click();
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
        startScreenMessages();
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
        exportsAndSave(mode);
        if (QTest::currentTestFailed())
            return;

        // The register-map views and the about box over the confirmation
        // step, modal, closed at once.
        ModalCloser closer;
        closer.seen = [this, mode](QWidget *w) {
            shot(w->objectName() + QString::number(mode), w);
            noJapaneseShown(w, w->objectName());
            // The about box's data-folder reset: its question, answered No.
            if (auto *about = qobject_cast<frmVersion *>(w))
                about->Command1_Click(1);
        };
        const bool simple = mode == DeviceMode::SimpleRW;
        // The details key of the confirmation step (in Simple R/W mode it
        // shows the view of the page on top).
        key(2);
        closeViews(QStringLiteral("details%1").arg(mode));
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

        openSettingFile(mode);
    }

    // The status line of the transfer step now shown.
    QString transferStatus() const
    {
        auto *screen = qobject_cast<TransferScreen *>(current());
        return screen ? screen->Label2->text() : QStringLiteral("(not a transfer step)");
    }

    // The connection check of the confirmation step: a device that does
    // not answer and a port that does not open leave the send off (the
    // latter says why in the status line), a device that answers turns it on.
    void connectionChecks(Kv4dSim &sim, qint32 mode)
    {
        auto *confirm = qobject_cast<ConfirmationScreen *>(current());
        QVERIFY(confirm);
        QPushButton *send = confirm->Command1.value(StepCode::Send);
        sim.addFault("", Kv4dSim::Dir::Any, Kv4dSim::Fault::silent());
        key(5);
        QVERIFY(!send->isEnabled());
        QCOMPARE(confirm->Label2->text(), gLib().tranStr(QStringLiteral("BeforeConnectCaption")));
        sim.clearFaults();
        const QString gone = env.home->file(QStringLiteral("no-such-tty"));
        transfertest::setComm(QStringLiteral("Port1"), gone);
        key(5);
        shot(QStringLiteral("confirm%1-no-port").arg(mode), main.get());
        QVERIFY(!send->isEnabled());
        QVERIFY2(confirm->Label2->text().contains(gone), qPrintable(confirm->Label2->text()));
        transfertest::setComm(QStringLiteral("Port1"), sim.slavePath());
        key(5);
        QVERIFY(send->isEnabled());
        QCOMPARE(confirm->Label2->text(), gLib().tranStr(QStringLiteral("ConnectCompleted")));
    }

    // Both shipped files, unchanged after the walk.
    void filesAsShipped()
    {
        const QString folder = mdlMain::getLangFolder() + u'/';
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

    // With the empty files of the dump switch: what the program wrote.
    void dumpFile(const QString &file)
    {
        const QString folder = mdlMain::getLangFolder() + u'/';
        QDir().mkpath(dumpDir);
        const QString target = dumpDir + u'/' + file;
        if (QFile::exists(target)) {
            // A second walk adds what the first did not ask for.
            QByteArray merged = readAll(target);
            const QSet<QString> had = keysOf(merged);
            QString section;
            for (const QByteArray &raw : readAll(folder + file).split('\n')) {
                const QByteArray line = raw.trimmed();
                if (line.startsWith('[') && line.endsWith(']')) {
                    section = QString::fromLatin1(line.mid(1, line.size() - 2));
                } else if (const int eq = line.indexOf('='); eq > 0) {
                    const QString k = u'[' + section + u']' + QString::fromLatin1(line.left(eq));
                    if (!had.contains(k))
                        merged += '[' + section.toLatin1() + "]\r\n" + line + "\r\n";
                }
            }
            QVERIFY(writeAll(target, merged));
            return;
        }
        QVERIFY(QFile::copy(folder + file, target));
    }

private slots:
    void init()
    {
        QVERIFY(env.setUp());
        gDummyMode = true;
        gDummyDelay = 1;
        // The spreadsheet report's templates, as Data installs them.
        const QString excel = mdlMain::getUserDataFolder() + QStringLiteral("/ExcelBase/");
        QDir().mkpath(excel);
        for (const QString &t : QDir(sourceDir() + QStringLiteral("/data/ExcelBase")).entryList(QDir::Files))
            QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/data/ExcelBase/") + t, excel + t));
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

        if (!dumpDir.isEmpty()) {
            dumpFile(file);
            return;
        }
        filesAsShipped();
        // Every question and message of the walk in the file's language:
        // no Japanese in English, and none without Japanese in Japanese.
        const auto japanese = [](const QString &t) {
            return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        };
        for (const auto &[text, title] : env.dialogs.messages) {
            if (tag() == QStringLiteral("en"))
                QVERIFY2(!japanese(text) && !japanese(title), qPrintable(text + u'|' + title));
            else
                QVERIFY2(japanese(text), qPrintable(text));
        }
    }

    // A device on a pseudo-terminal that refuses, garbles or ignores: the
    // start screen's caution after a check without a reply, then in each
    // mode a send and a read-back that stop at each kind of frame. Every
    // status line names the command and the failure in the file's own
    // words, never by a key.
    void refusalsAndSilenceAreTold_data() { everyScreenFindsItsTextsInTheShippedFiles_data(); }
    void refusalsAndSilenceAreTold()
    {
        QFETCH(QString, file);
        lang = file;
        gDummyMode = false;
        Kv4dSim sim;
        QString why;
        QVERIFY2(transfertest::startDeviceAsCom1(sim, &why), qPrintable(why));
        gLib().saveINIParam(QStringLiteral("SYSTEM"), QStringLiteral("LangFileName"), file);
        QVERIFY(startMainWindow(main));

        // A silent device: the start screen says why reading back is not
        // offered, with the lowest version that allows it.
        auto *start = qobject_cast<uscStep1 *>(current());
        QVERIFY(start);
        sim.addFault("", Kv4dSim::Dir::Any, Kv4dSim::Fault::silent());
        key(5);
        QVERIFY(QTest::qWaitFor([start] { return start->Caution->isVisible(); }, 5000));
        shot(QStringLiteral("step00-caution"), main.get());
        const QString caution = start->Caution->text();
        const bool checked = dumpDir.isEmpty();
        QVERIFY2(!checked || (caution.contains(QStringLiteral("2.00")) && !caution.contains(u'{')),
                 qPrintable(caution));
        if (checked && tag() == QStringLiteral("ja"))
            QCOMPARE(caution, QString::fromUtf8("本体のバージョンが確認できないか、2.00未満のため読み出し機能をご利用出来ません。"
                                                "間違いないかお手数ですが本体のバージョンを確認して下さい。"));
        sim.clearFaults();

        using F = Kv4dSim::Fault;
        struct Case {
            const char *code;
            F fault;
        };
        // One fault per kind of frame: the device's refusals (3, 4, 5), a
        // garbled reply (2), a reply short of fields or for another entry,
        // and silence (6).
        const auto sendCases = [](qint32 mode) {
            const char *common = mode == 0 ? "00" : (mode == 1 ? "40" : "50");
            QList<Case> out{{"90", F::status(5)}, {"92", F::status(4)}, {common, F::status(3)},
                            {"02", F::status(3)}, {"02", F::status(7)}, {"91", F::silent()}};
            if (mode != 2)
                out << Case{"43", F::status(3)};
            if (mode == 1)
                out << Case{"41", F::status(3)} << Case{"42", F::status(4)} << Case{"44", F::silent()};
            else
                out << Case{"01", F::status(5)};
            return out;
        };
        const auto readCases = [](qint32 mode) {
            const char *common = mode == 0 ? "00" : (mode == 1 ? "40" : "50");
            QList<Case> out{{"90", F::status(5)}, {"92", F::badCheck()}, {common, F::dropFields(2)},
                            {"02", F::status(3)}, {"02", F::status(12)}, {"91", F::silent()}};
            // Only a Simple R/W device is asked for its lists, its program
            // controller triggers and its completion code.
            if (mode == 1)
                out << Case{"43", F::badCheck()} << Case{"41", F::status(1)} << Case{"42", F::replaceField(0, "99")} << Case{"44", F::status(5)};
            return out;
        };
        const bool ja = tag() == QStringLiteral("ja");
        const auto told = [checked, ja](const QString &status) {
            QVERIFY2(!status.isEmpty(), "no status");
            // A run that met a fault fails.
            if (!checked)
                return;
            // The outcome, then the command and the failure by name.
            QVERIFY2(QRegularExpression(QStringLiteral("^[^(]+\\([^/()]+/[^/()]*\\)")).match(status).hasMatch(),
                     qPrintable(status));
            QVERIFY2(std::any_of(status.begin(), status.end(), [](QChar c) { return c.unicode() >= 0x3000; }) == ja,
                     qPrintable(status));
            for (const char *bare : {"Command", "Error", "Setting", "Read"})
                QVERIFY2(!status.contains(QLatin1String(bare)), qPrintable(status));
        };
        // A code the files have no name for is still told, by its number.
        const auto codeTold = [checked](const Case &c, const QString &status) {
            if (checked && c.fault.kind == F::Kind::Status && c.fault.number > 6)
                QVERIFY2(status.endsWith(QStringLiteral(" %1)").arg(c.fault.number)), qPrintable(status));
        };
        for (qint32 mode : {DeviceMode::Normal, DeviceMode::SimpleRW, DeviceMode::Compatible}) {
            auto config = transfertest::sampleConfig(mode, 3);
            const QString path = settingFile(mode);
            QFile::remove(path);
            QVERIFY(config->save(path));
            config.reset();
            main->CheckCommand(path);
            QCOMPARE(main->NowIndex(), 10 * mode + frmMain::confirmationStep(mode));
            connectionChecks(sim, mode);
            if (QTest::currentTestFailed())
                return;
            for (const Case &c : sendCases(mode)) {
                sim.clearFaults();
                sim.addFault(c.code, Kv4dSim::Dir::Any, c.fault);
                emit current()->ToNextPage(StepCode::Send);
                QCOMPARE(main->NowIndex(), 10 * mode + frmMain::sendStep(mode));
                QVERIFY(transferEnds());
                told(transferStatus());
                codeTold(c, transferStatus());
                if (QTest::currentTestFailed())
                    return qWarning("send, mode %d, frame %s", mode, c.code);
                emit current()->ToNextPage(StepCode::Back);
            }
            // The device takes the whole configuration, then refuses reads.
            sim.clearFaults();
            emit current()->ToNextPage(StepCode::Send);
            QVERIFY(transferEnds());
            emit current()->ToNextPage(StepCode::Back);
            for (int guard = 0; main->NowIndex() % 10 != 0 && guard < 10; ++guard)
                emit current()->ToNextPage(StepCode::Back);
            QCOMPARE(main->NowIndex() % 10, 0);
            for (const Case &c : readCases(mode)) {
                sim.clearFaults();
                // Connect and end are the same frames in both directions.
                const bool link = QByteArray(c.code) == "90" || QByteArray(c.code) == "91";
                sim.addFault(c.code, link ? Kv4dSim::Dir::Any : Kv4dSim::Dir::Read, c.fault);
                emit current()->ToNextPage(StepCode::ReadBack);
                QCOMPARE(main->NowIndex() % 10, 8);
                QVERIFY(transferEnds());
                told(transferStatus());
                codeTold(c, transferStatus());
                if (QTest::currentTestFailed())
                    return qWarning("read-back, mode %d, frame %s", mode, c.code);
                emit current()->ToNextPage(StepCode::Back);
                QCOMPARE(main->NowIndex() % 10, 0);
            }
        }
        sim.clearFaults();
        QVERIFY(stopMainWindow(main));
        if (!dumpDir.isEmpty()) {
            dumpFile(file);
            return;
        }
        filesAsShipped();
    }
};

QTEST_MAIN(tst_langFilesWalk)
#include "tst_langFilesWalk.moc"
