// The confirmation step of both modes on the program's own main window and
// step table: the one report export both screens share, the progress window
// it shows, the main window disabled during an Excel report, the port's
// reason on the status line, and the function keys working right after
// every dialog the screens open (real modal windows, closed as a user
// closes them).
#include "screens/simple/SimpleFixture.h"
#include "screens/wizard/FixtureLibrary.h"
#include "screens/wizard/MainWindowRun.h"

#include "model/report/ReportExport.h"
#include "platform/UserFolders.h"
#include "shell/contract/ConfirmationScreen.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/frmProgress.h"
#include "support/FakeSpreadsheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace wizardtest;

namespace {

constexpr int kNo = 7;

// Answers from the script, but only after a real modal window has been
// open over the owner and closed again, as the real dialogs do.
class ModalDialogs : public ScriptedDialogs
{
public:
    FileAnswer askFile(const FileRequest &r) override
    {
        runModal(r.owner);
        return ScriptedDialogs::askFile(r);
    }
    int askMessage(QWidget *w, const QString &prompt, qint32 buttons, const QString &title) override
    {
        runModal(w);
        return ScriptedDialogs::askMessage(w, prompt, buttons, title);
    }

    // The user goes to another program while the dialog is open: the
    // window system reports that no window of ours has the keys any more,
    // though the dialog is still shown.
    bool leaveWhileOpen = false;

private:
    void runModal(QWidget *owner)
    {
        QDialog d(owner);
        d.setWindowTitle(QStringLiteral("stand-in dialog"));
        if (leaveWhileOpen)
            QTimer::singleShot(40, &d, [] { emit qApp->focusWindowChanged(nullptr); });
        QTimer::singleShot(100, &d, &QDialog::reject);
        d.exec();
    }
};

// Every progress window shown: its title and whether the main window was
// enabled at that moment.
class ProgressSeen : public QObject
{
public:
    explicit ProgressSeen(QWidget *main) : m_main(main) { qApp->installEventFilter(this); }
    ~ProgressSeen() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *p = qobject_cast<frmProgress *>(o))
                shown << p->title() + (m_main->isEnabled() ? QStringLiteral(" / main on") : QStringLiteral(" / main off"));
        return false;
    }

private:
    QWidget *m_main;
};

// Closes the modal window that opens next (the register-map views).
void closeNextModal()
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            w->close();
            timer->deleteLater();
        }
    });
    timer->start(50);
}

} // namespace

class tst_ConfirmationScreen : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<ModalDialogs> dialogs;
    std::unique_ptr<frmMain> main;
    ConfirmationScreen *screen = nullptr;
    qint32 slot = 0;

    // The main window started on the confirmation step of mode (0 Normal,
    // 1 Simple R/W), opened from a setting file; overlap puts instrument 2
    // on instrument 1's block first.
    bool open(qint32 mode, bool overlap = false)
    {
        if (!(mode == 1 ? simpletest::setUpSimple(env) : setUpWithFixture(env, mode)))
            return false;
        gDummyMode = true;
        gDummyDelay = 1;
        clsCommonData &d = *env.data;
        d.setDeviceCount("2");
        d.DregCalc();
        if (overlap)
            d.GetDeviceData(2)->mlDReg = d.GetDeviceData(1)->mlDReg;
        const QString file = env.home->file(mode == 1 ? "start.k4S" : "start.k4N");
        if (!d.save(file) || !startMainWindow(main))
            return false;
        main->CheckCommand(file);
        slot = mode == 1 ? 16 : 4;
        if (!QTest::qWaitFor([this] { return main->NowIndex() == slot; }, 3000))
            return false;
        screen = qobject_cast<ConfirmationScreen *>(main->stepScreen(slot));
        dialogs = std::make_unique<ModalDialogs>();
        gLibGui().setDialogProvider(dialogs.get());
        // The load's progress window has come and gone; without a window
        // manager nobody gives the activation back, so the test does.
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            return false;
        return screen && screen->isVisible();
    }
    // A key pressed as a user presses it: on whatever has the focus.
    void press(int fkey)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w ? w : static_cast<QWidget *>(main.get()), Qt::Key(Qt::Key_F1 + fkey - 1));
    }
    // The keys reach the screen: F6 goes back a step.
    bool keysWork()
    {
        // A moment for the window system to give the activation back.
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000))
            qWarning("no window is active");
        QWidget *f = QApplication::focusWidget();
        if (!f || !screen->isAncestorOf(f)) {
            qWarning("the focus is on %s", f ? qPrintable(f->objectName()) : "nothing");
            return false;
        }
        press(6);
        return QTest::qWaitFor([this] { return main->NowIndex() != slot; }, 2000);
    }
    static void addModes()
    {
        QTest::addColumn<qint32>("mode");
        QTest::newRow("Normal") << 0;
        QTest::newRow("Simple R/W") << 1;
    }
    // The Excel templates as the in-memory spreadsheet reads them.
    static bool putTemplates()
    {
        const QString folder = UserFolders::userDataFolder() + QStringLiteral("/ExcelBase");
        QDir().mkpath(folder);
        for (const char *name : {"KV4BaseExcelNormal.xls", "KV4BaseExcelSimple.xls"})
            if (!FakeSpreadsheet::write(folder + u'/' + QLatin1String(name),
                                        FakeSpreadsheet::bookWith(QStringLiteral("KV4"), {{"A1", "%DeviceCount"}})))
                return false;
        return true;
    }

private slots:
    void cleanup()
    {
        gLibGui().setDialogProvider(&env.dialogs);
        QVERIFY(stopMainWindow(main));
        dialogs.reset();
        screen = nullptr;
        env.tearDown();
    }

    void bothScreensShareTheProgramsReport()
    {
        QVERIFY(open(0));
        auto *normal = qobject_cast<ConfirmationScreen *>(main->stepScreen(4));
        auto *simple = qobject_cast<ConfirmationScreen *>(main->stepScreen(16));
        QVERIFY(normal && simple);
        QVERIFY(normal->reportExport());
        QCOMPARE(simple->reportExport(), normal->reportExport());
        QCOMPARE(qobject_cast<ConfirmationScreen *>(main->stepScreen(24)), normal);
    }

    void aCsvExportShowsTheProgressWindow_data() { addModes(); }
    void aCsvExportShowsTheProgressWindow()
    {
        QFETCH(qint32, mode);
        QVERIFY(open(mode));
        ProgressSeen seen(main.get());
        const QString csv = env.home->file("report.csv");
        dialogs->fileAnswer = {true, csv, 0};
        press(3);
        QVERIFY(QFile(csv).size() > 0);
        QCOMPARE(seen.shown, QStringList{gLib().tranStr("ExcelExporting") + " / main on"});
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(main->isEnabled());
        QVERIFY(keysWork());
    }

    void anExcelExportDisablesTheMainWindowMeanwhile_data() { addModes(); }
    void anExcelExportDisablesTheMainWindowMeanwhile()
    {
        QFETCH(qint32, mode);
        QVERIFY(open(mode));
        QVERIFY(putTemplates());
        FakeSpreadsheet fake;
        screen->reportExport()->setSpreadsheetProvider(&fake);
        ProgressSeen seen(main.get());
        const QString xls = env.home->file("report.xls");
        dialogs->fileAnswer = {true, xls, 1};
        press(3);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.value(0).first));
        QVERIFY(FakeSpreadsheet::read(xls));
        QCOMPARE(seen.shown, QStringList{gLib().tranStr("ExcelExporting") + " / main off"});
        QVERIFY(main->isEnabled());
        QVERIFY(keysWork());
        screen->reportExport()->setSpreadsheetProvider(nullptr);
    }

    void aPortThatDoesNotOpenSaysWhy_data() { addModes(); }
    void aPortThatDoesNotOpenSaysWhy()
    {
        QFETCH(qint32, mode);
        QVERIFY(open(mode));
        gDummyMode = false;
        const QString missing = env.home->file("no-such-tty");
        setComm("Port1", missing);
        screen->Combo1->setCurrentIndex(0);
        press(5);
        QVERIFY2(screen->Label2->text().contains(missing), qPrintable(screen->Label2->text()));
        QVERIFY(!screen->Command1.value(1)->isEnabled());
        QVERIFY(keysWork());
    }

    // A user who went to another program while a dialog was open is not
    // pulled back when it closes; the keys are on the screen again as soon
    // as the user comes back to the window.
    void aUserWhoLeftIsNotPulledBack_data() { addModes(); }
    void aUserWhoLeftIsNotPulledBack()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("without a desktop there is no other program to go to (run under Xvfb)");
        QFETCH(qint32, mode);
        QVERIFY(open(mode));
        dialogs->fileAnswer = {};
        dialogs->leaveWhileOpen = true;
        press(8);
        QTest::qWait(100);
        QVERIFY(!main->isActiveWindow());
        QVERIFY(main->focusWidget() && screen->isAncestorOf(main->focusWidget()));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QVERIFY(keysWork());
    }

    // Each dialog the screens open, closed the way a user closes it; the
    // next key must work at once.
    void theKeysWorkRightAfterEachDialog_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer"); // "" cancel, "fail" a name that cannot be written
        QTest::addColumn<bool>("overlap");
        for (qint32 mode : {0, 1}) {
            const char *m = mode == 0 ? "Normal" : "Simple R/W";
            QTest::addRow("%s, save cancelled", m) << mode << 8 << QString() << false;
            QTest::addRow("%s, save failed", m) << mode << 8 << QString("fail") << false;
            QTest::addRow("%s, export cancelled", m) << mode << 3 << QString() << false;
            QTest::addRow("%s, export failed", m) << mode << 3 << QString("fail") << false;
            QTest::addRow("%s, overlap question declined", m) << mode << 8 << QString() << true;
            QTest::addRow("%s, details view", m) << mode << 2 << QString() << false;
        }
    }
    void theKeysWorkRightAfterEachDialog()
    {
        QFETCH(qint32, mode);
        QFETCH(int, key);
        QFETCH(QString, answer);
        QFETCH(bool, overlap);
        QVERIFY(open(mode, overlap));
        if (answer == "fail") {
            const QString blocker = env.home->file("blocker");
            QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
            dialogs->fileAnswer = {true, blocker + (key == 8 ? "/inside.k4" : "/inside.csv"), 0};
        } else {
            dialogs->fileAnswer = {};
        }
        dialogs->messageAnswer = kNo;
        if (key == 2)
            closeNextModal();
        press(key);
        if (key != 2)
            QCOMPARE(dialogs->messages.size(), answer == "fail" || overlap ? 1 : 0);
        QVERIFY(keysWork());
    }
};

QTEST_MAIN(tst_ConfirmationScreen)
#include "tst_ConfirmationScreen.moc"
