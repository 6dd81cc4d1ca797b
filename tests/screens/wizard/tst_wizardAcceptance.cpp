// The walks of Normal and Compatible mode from the start screen to the
// send, on the program's own main window with its real screens, over the
// fixture library and the simulated device on a pseudo-terminal as COM2:
// only the file dialogs (and the answers to the questions) are scripted.
#include "FixtureLibrary.h"
#include "GridInput.h"
#include "MainWindowRun.h"

#include "Kv4dSim.h"
#include "library/clsINI.h"
#include "model/DeviceMode.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "screens/wizard/uscStep2.h"
#include "screens/wizard/uscStep3.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

using namespace wizardtest;

namespace {

constexpr int kNo = 7;

QList<QByteArray> codes(const Kv4dSim &sim)
{
    QList<QByteArray> out;
    for (const QByteArray &s : sim.sequence())
        out << s.left(s.indexOf(','));
    return out;
}

} // namespace

class tst_wizardAcceptance : public QObject
{
    Q_OBJECT

    Env env;
    Kv4dSim sim;
    std::unique_ptr<frmMain> main;

    StepScreen *current() const { return main->stepScreen(main->NowIndex()); }
    template <class S>
    S *screen() const
    {
        return qobject_cast<S *>(current());
    }
    void key(int fkey)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w && current()->isAncestorOf(w) ? w : current(), Qt::Key(Qt::Key_F1 + fkey - 1));
    }
    // F8 with the dialog answered by file: only the mode's pattern offered,
    // the file written, the screen kept.
    void saveWithF8(const QString &file, const QString &pattern)
    {
        const qint32 step = main->NowIndex();
        env.dialogs.fileAnswer = {true, file, 0};
        env.dialogs.fileRequests.clear();
        key(8);
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        QCOMPARE(env.dialogs.fileRequests.first().filters.size(), 1);
        QVERIFY(env.dialogs.fileRequests.first().filters.first().contains(pattern));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(main->NowIndex(), step);
    }
    // F1 after the check: the send step runs to its end with success and
    // the device gets exactly these commands.
    void sendWithF1(const QList<QByteArray> &expected)
    {
        sim.clearFrames();
        key(1);
        auto *send = screen<uscSend>();
        QVERIFY(send);
        QVERIFY(QTest::qWaitFor([send] { return !send->TransState(); }, 10000));
        QCOMPARE(send->Label2->text(), gLib().tranStr("SettingSuccess"));
        QCOMPARE(codes(sim), expected);
    }
    void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

private slots:
    void init()
    {
        QVERIFY(setUpWithFixture(env));
        QString why;
        QVERIFY2(sim.start(&why), qPrintable(why));
        setComm("Port2", sim.slavePath());
        setComm("CommTimeOut(mSec)", "300");
        setComm("Retry", "2");
        QVERIFY(startMainWindow(main));
    }
    void cleanup()
    {
        QVERIFY(stopMainWindow(main));
        sim.stop();
        env.tearDown();
    }

    void theScreensStandInTheirSlots()
    {
        for (int mode : {0, 1, 2})
            QVERIFY(qobject_cast<uscStep3 *>(main->stepScreen(10 * mode + 3)));
        QVERIFY(qobject_cast<uscStep4 *>(main->stepScreen(4)));
        QVERIFY(qobject_cast<uscStep4 *>(main->stepScreen(24)));
        QCOMPARE(main->stepScreen(4), main->stepScreen(24));
        QVERIFY(!qobject_cast<uscStep4 *>(main->stepScreen(14)));
    }

    // The main window's load applies the language file to the new screens
    // too; grid heads and row labels go to its Header section.
    void theLanguageKeysFollowTheControlNames()
    {
        clsINI ini;
        gLib().openLangFile(ini);
        const std::pair<const char *, const char *> keys[] = {
            {"Caption", "uscStep3-0-Command4-0"},   {"Caption", "uscStep3-0-Command1-7"},
            {"Font", "uscStep3-0-Text2-2"},          {"Caption", "uscStep3-0-Text1-2"},
            {"Caption", "uscStep4-0-Command1-8"},   {"Caption", "uscStep4-0-cmdFunction-2"},
            {"Caption", "uscStep4-0-Label2-0"},     {"Header", "uscStep4-vaSpread3-Col6"},
            {"Header", "uscStep4-vaSpread1-Col1-Row1"}, {"Header", "uscStep4-vaSpread2-Col1-Row5"},
        };
        for (const auto &[section, key] : keys)
            QVERIFY2(ini.getIniData(section, key, "missing", true) != "missing", key);
        QCOMPARE(ini.getIniData("Header", "uscStep4-vaSpread1-Col1-Row1", "", true), QString::fromUtf8("接続台数"));
    }

    void normalMode()
    {
        // Start screen: the check on COM2.
        auto *start = screen<uscStep1>();
        QVERIFY(start);
        start->Combo1->setCurrentIndex(1);
        start->Command2->click();
        QCOMPARE(start->Version->text(), gLib().tranStr("KV4Version:") + "  2.00D");
        QVERIFY(start->optMenu.value(2)->isEnabled());
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", ""), QString("1"));
        key(7);

        auto *modes = screen<uscModeSelect>();
        QVERIFY(modes);
        QVERIFY(modes->Label3.value(0)->text().contains("V9.01"));
        QVERIFY(modes->Option1.value(0)->isChecked());
        key(7);

        auto *common = screen<uscStep2>();
        QVERIFY(common);
        common->Option1.value(0)->click();
        common->oTrig.value(0)->click();
        common->oData.value(0)->click();
        common->Option2.value(0)->click();
        typeInto(common->Text1, "2");
        QCOMPARE(common->DecriptionData.value(14)->text(), QString("225"));
        QCOMPARE(common->DecriptionData.value(7)->text(), QString("325"));
        key(7);

        auto *devices = screen<uscStep3>();
        QVERIFY(devices);
        QCOMPARE(devices->TabStrip1->count(), 2);
        QCOMPARE(devices->Combo1.value(2)->currentText(), QString("01_CatA"));
        QCOMPARE(devices->Combo1.value(0)->currentText(), QString("01_MA"));
        QCOMPARE(devices->Combo1.value(1)->currentText(), QString("T1"));
        QCOMPARE(devices->Text2.value(2)->text(), QString("600"));
        QCOMPARE(devices->vaDevData->text(4, 1), QString("D600"));
        QCOMPARE(devices->vaDevData->text(4, devices->vaDevData->MaxRows()), QString("D610"));
        devices->TabStrip1_Click(1);
        pick(devices->Combo1.value(0), 1);
        devices->Command4->click();
        QCOMPARE(devices->Text2.value(2)->text(), QString("611"));
        key(7);
        QCOMPARE(env.dialogs.messages.size(), 0);

        auto *confirm = screen<uscStep4>();
        QVERIFY(confirm);
        QCOMPARE(main->NowIndex(), 4);
        const QString dai = gLib().tranStr("Dai");
        QCOMPARE(column(confirm->vaSpread1, 3), (QStringList{"2" + dai, "5" + gLib().tranStr("Sec"), "100", "101", "102"}));
        QCOMPARE(column(confirm->vaSpread2, 3), (QStringList{"200", "220", "320", "400", "500"}));
        QCOMPARE(rowCells(confirm->vaSpread3, 1), (QStringList{"1", "01_CatA", "01_MA", "T1", "D", "600"}));
        QCOMPARE(rowCells(confirm->vaSpread3, 2), (QStringList{"2", "01_CatA", "02_MB", "S1", "D", "611"}));
        QVERIFY(!confirm->Command1.value(1)->isEnabled());

        // An overlap asks before the send; No leaves the cursor on it.
        QVERIFY(typeCell(confirm->vaSpread3, 6, 2, "605"));
        env.dialogs.messageAnswer = kNo;
        key(1);
        QCOMPARE(env.messageTexts(), QStringList{gLib().tranStr("Areyousuretheaddressisaduplicate")});
        QCOMPARE(confirm->vaSpread3->activeCol(), 6);
        QCOMPARE(confirm->vaSpread3->activeRow(), 2);
        QCOMPARE(main->NowIndex(), 4);
        QVERIFY(typeCell(confirm->vaSpread3, 6, 2, "611"));

        const QString file = env.home->path() + "/walk.k4N";
        saveWithF8(file, "*.k4N");
        if (QTest::currentTestFailed())
            return;

        key(5);
        QCOMPARE(confirm->Label2->text(), gLib().tranStr("ConnectCompleted"));
        QVERIFY(confirm->Label2->font().bold());
        QCOMPARE(confirm->Label2->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        QVERIFY(confirm->Command1.value(1)->isEnabled());
        sendWithF1({"90", "92", "00", "01", "02", "43", "91"});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(sim.stored("02").value(0).toInt(), 611);

        // Back to the start, the file opened there shows every row.
        while (main->NowIndex() % 10 != 0)
            key(6);
        start = screen<uscStep1>();
        QVERIFY(start);
        start->optMenu.value(1)->click();
        QCOMPARE(main->m_DevData.DeviceCount(), QString("1"));
        env.dialogs.fileAnswer = {true, file, 0};
        start->Command3->click();
        key(7);
        confirm = screen<uscStep4>();
        QVERIFY(confirm);
        QCOMPARE(column(confirm->vaSpread1, 3).first(), "2" + dai);
        QCOMPARE(rowCells(confirm->vaSpread3, 1), (QStringList{"1", "01_CatA", "01_MA", "T1", "D", "600"}));
        QCOMPARE(rowCells(confirm->vaSpread3, 2), (QStringList{"2", "01_CatA", "02_MB", "S1", "D", "611"}));
        QCOMPARE(column(confirm->vaSpread2, 3), (QStringList{"200", "220", "320", "400", "500"}));
        QVERIFY(!confirm->Command1.value(1)->isEnabled());
    }

    void compatibleMode()
    {
        key(7);
        auto *modes = screen<uscModeSelect>();
        QVERIFY(modes);
        modes->Option1.value(2)->click();
        key(7);
        QCOMPARE(main->NowIndex(), 22);

        auto *common = screen<uscStep2>();
        QVERIFY(common);
        QVERIFY(!common->Text2.value(0)->isVisible());
        QVERIFY(!common->FrameProCon->isVisible());
        QCOMPARE(common->Text2.value(1)->text(), QString("200"));
        QCOMPARE(common->Text2.value(2)->text(), QString("400"));
        QCOMPARE(common->Text2.value(3)->text(), QString("490"));
        common->Text1->setFocus();
        common->Text1->selectAll();
        QTest::keyClicks(common->Text1, "2");
        key(7);

        auto *devices = screen<uscStep3>();
        QVERIFY(devices);
        QVERIFY(!devices->Combo1.value(1)->isEnabled());
        for (int tab : {1, 0}) {
            devices->TabStrip1_Click(tab);
            QCOMPARE(devices->Combo1.value(2)->currentText(), QString("01_CatC"));
            QCOMPARE(devices->Combo1.value(0)->currentText(), QString("01_C1"));
        }
        QCOMPARE(devices->Text2.value(2)->text(), QString("500"));
        devices->Command2->click();
        devices->TabStrip1_Click(1);
        QCOMPARE(devices->Text2.value(2)->text(), QString("520"));
        key(7);
        QCOMPARE(env.dialogs.messages.size(), 0);

        auto *confirm = screen<uscStep4>();
        QVERIFY(confirm);
        QCOMPARE(main->NowIndex(), 24);
        QCOMPARE(column(confirm->vaSpread2, 3), (QStringList{"200", "400"}));
        QCOMPARE(column(confirm->vaSpread2, 2), (QStringList{"D", "D"}));
        QVERIFY(confirm->vaSpread3->isLocked(4, 1));
        QCOMPARE(column(confirm->vaSpread1, 3).mid(2), (QStringList{"490", "491", "492"}));
        QCOMPARE(confirm->cmdFunction.value(2)->text(), gLib().tranStr("WriteTriggerDetailCaption"));
        // F2 opens the write-trigger view over the main window; it is closed
        // as the user would, and the step stays.
        QString view;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                view = w->metaObject()->className();
                closer.stop();
                w->close();
            }
        });
        closer.start();
        key(2);
        closer.stop();
        QCOMPARE(view, QString("frmWriteTrigger"));
        QCOMPARE(main->NowIndex(), 24);

        QVERIFY(pickCell(confirm->vaSpread1, 3, 1, 2));
        QCOMPARE(rowCells(confirm->vaSpread3, 3), (QStringList{"3", "01_CatC", "01_C1", "C1", "D", "500"}));
        confirm->Command4->click();
        QCOMPARE(confirm->vaSpread3->text(6, 3), QString("540"));

        // The export writes the CSV report without a question.
        const QString report = env.home->path() + "/walk.csv";
        env.dialogs.fileAnswer = {true, report, 0};
        key(3);
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        QVERIFY(env.dialogs.fileRequests.first().filters.first().contains("*.csv"));
        QVERIFY(QFileInfo(report).size() > 0);
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(gLib().loadINIParam("DATA", "LastExportData", ""), report);

        saveWithF8(env.home->path() + "/walk.k4C", "*.k4C");
        if (QTest::currentTestFailed())
            return;

        confirm->Combo1->setCurrentIndex(1);
        key(5);
        QVERIFY(confirm->Command1.value(1)->isEnabled());
        sendWithF1({"90", "92", "50", "01", "02", "03", "91"});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(sim.stored("03").value(0).toInt(), 540);
    }
};

QTEST_MAIN(tst_wizardAcceptance)
#include "tst_wizardAcceptance.moc"
