// The Simple R/W walk on the program's own main window and step table:
// from the start screen through the mode, the common settings, the two
// lists and the confirmation screen to the send, with the simulated device
// answering; and the largest configuration built through the screens,
// saved, opened again and sent.
//
// The instrument step is a stand-in here that places the instruments as
// its "place all" button does: the walk is about the Simple R/W screens.
#include "SimpleFixture.h"

#include "app/StepTable.h"
#include "screens/simple/uscStep2S.h"
#include "screens/simple/uscStep4S.h"
#include "screens/simple/uscStepSimple.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace simpletest;
using transfertest::loggedFrames;

namespace {

// The instrument step: F7 goes on with the instruments `setUp` chooses and
// places one after the other; F6 goes back.
class InstrumentStep : public StepScreen
{
public:
    std::function<void(clsCommonData &)> setUp;
    InstrumentStep() : StepScreen(QStringLiteral("uscStep3"))
    {
        for (qint32 k : {6, 7})
            addKeyButton(k, QString::number(k), [this](qint32 i) {
                if (i == 7 && m_DevData) {
                    if (setUp)
                        setUp(*m_DevData);
                    m_DevData->DregCalc();
                }
                emit ToNextPage(i);
            });
    }
    qint32 StepNo() const override { return 3; }
    QString StepName() const override { return QStringLiteral("uscStep3"); }
};

} // namespace

class tst_simpleWalk : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmMain> main;
    InstrumentStep *instruments = nullptr;

    StepScreen *current() const { return main->stepScreen(main->NowIndex()); }
    void key(int fkey)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w && current()->isAncestorOf(w) ? w : current(), Qt::Key(Qt::Key_F1 + fkey - 1));
    }
    template <class S>
    S *at(qint32 index)
    {
        if (main->NowIndex() != index)
            return nullptr;
        return qobject_cast<S *>(current());
    }

    // Start screen, mode screen (the Simple R/W picture), common settings
    // with `count` instruments: the walk up to the instrument step.
    uscStep2S *toCommonSettings()
    {
        key(7);
        auto *modes = at<uscModeSelect>(1);
        if (!modes)
            return nullptr;
        QTest::mouseClick(modes->Image1.value(1), Qt::LeftButton);
        if (!modes->Option1.value(1)->isChecked() || main->m_DevData.DeviceMode() != DeviceMode::SimpleRW)
            return nullptr;
        key(7);
        return at<uscStep2S>(12);
    }

private slots:
    void init()
    {
        QVERIFY(env.setUp());
        gDummyMode = true;
        gDummyDelay = 1;
        QDir().mkpath(mdlMain::getUserDataFolder());
        gLib().saveINIParam("SYSTEM", "Version", mdlMain::getAppVersion());
        main = std::make_unique<frmMain>();
        putScreens(*main);
        main->show();
        main->Initialize();
        QVERIFY(QTest::qWaitFor([this] { return main->isEnabled() && !frmSplash::loaded(); }, 3000));
        instruments = new InstrumentStep;
        main->setStepScreen(13, instruments);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }
    void cleanup()
    {
        main.reset();
        QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000));
        env.tearDown();
    }

    void theScreensStandInTheirSlots()
    {
        QVERIFY(qobject_cast<uscStep2S *>(main->stepScreen(12)));
        QVERIFY(qobject_cast<uscStepSimple *>(main->stepScreen(14)));
        QCOMPARE(main->stepScreen(15), main->stepScreen(14));
        QVERIFY(qobject_cast<uscStep4S *>(main->stepScreen(16)));
        QVERIFY(qobject_cast<uscSend *>(main->stepScreen(17)));
        QCOMPARE(main->stepScreen(16)->m_DevData, &main->m_DevData);
    }

    void theSimpleWalk()
    {
        clsCommonData &d = main->m_DevData;
        uscStep2S *common = toCommonSettings();
        QVERIFY(common);

        // Common settings: Mitsubishi, trigger registers W.
        common->PLC.value(0)->click();
        common->oTrig.value(1)->click();
        QCOMPARE(common->Text2.value(0)->text(), QString("C8"));
        QCOMPARE(common->Text2.value(4)->text(), QString("32A"));
        QCOMPARE(common->Text2.value(5)->text(), QString("320"));
        QCOMPARE(common->LREG.value(0)->text(), QString("W"));
        common->Option1.value(1)->click();
        common->Text1->setFocus();
        common->Text1->selectAll();
        QTest::keyClicks(common->Text1, "2");
        QTest::keyClick(common->Text1, Qt::Key_Tab);
        QCOMPARE(common->DecriptionData.value(15)->text(), QString("E1")); // 200 + 20 + 3 x 2 - 1 in W
        key(7);

        // Instruments: the first model, its first and second type.
        QCOMPARE(main->NowIndex(), 13);
        instruments->setUp = [](clsCommonData &c) {
            for (qint32 i : {1, 2})
                c.GetDeviceData(i)->setTypeIndex(QString::number(i - 1));
        };
        key(7);
        const qint32 second = d.GetDeviceData(2)->mlDReg;
        const qint32 blockEnd2 = second + d.GetDeviceData(2)->GetDregCount();
        const qint32 ws = d.mWStartAdr;
        const qint32 rs = d.mRStartAdr;
        QCOMPARE(second, 600 + d.GetDeviceData(1)->GetDregCount() + 1);
        QVERIFY(ws > blockEnd2);
        QVERIFY(blockEnd2 - second >= 3);

        // The write list.
        auto *lists = at<uscStepSimple>(14);
        QVERIFY(lists);
        QCOMPARE(main->stepTitle(), QString("SimpleSettingWScr"));
        SpreadGrid *g = lists->vaSpread3;
        QVERIFY(chooseCell(g, 2, 1, QString::fromUtf8("モニタ")));
        QVERIFY(chooseCell(g, 3, 1, QString::fromUtf8("目標値モニタ(SV)")));
        QCOMPARE(g->text(4, 1), QString("30102"));
        QCOMPARE(g->text(1, 1), QString("01/VC31"));
        QCOMPARE(g->text(6, 1), QString::number(ws));
        QCOMPARE(g->text(6, 2), QString::number(ws + 1));
        QCOMPARE(lists->RegistaRange.value(0)->text(), "D" + QString::number(ws));
        QCOMPARE(lists->RegistaRange.value(1)->text(), "D" + QString::number(ws + 199));
        QCOMPARE(lists->Text2.value(1)->text(), QString("1"));
        QCOMPARE(d.GetWData(1)->DevNo, 1);

        g->setFocus();
        QTest::keyClick(g, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(lists->TabStrip1->currentIndex(), 1);
        QCOMPARE(lists->TabStrip1->tabText(1), QString("Device02"));
        QCOMPARE(main->subTitle(), QString("VC31"));
        QVERIFY(typeCell(g, 4, 2, "30101"));
        QCOMPARE(g->text(2, 2), QString::fromUtf8("モニタ"));
        QCOMPARE(g->text(3, 2), QString::fromUtf8("測定値(PV)"));
        QCOMPARE(g->text(1, 2), QString("02/VC31"));
        QCOMPARE(lists->Text2.value(1)->text(), QString("2"));
        // Row 1 belongs to instrument 1: grey under tab 2.
        QVERIFY(g->backColor(1, 1).isValid());
        QVERIFY(!g->backColor(1, 2).isValid());
        lists->Option1.value(1)->click();
        QVERIFY(lists->Text2.value(0)->isEnabled());
        QCOMPARE(lists->Text2.value(0)->text(), QString("320"));
        QVERIFY(d.bCompCode);
        key(7);

        // The read list: the same screen on the other list.
        QCOMPARE(at<uscStepSimple>(15), lists);
        QCOMPARE(main->stepTitle(), QString("SimpleSettingRScr"));
        QCOMPARE(lists->Text2.value(1)->text(), QString("0"));
        QVERIFY(g->text(1, 1).isEmpty());
        QVERIFY(typeCell(g, 4, 1, "10001"));
        QCOMPARE(g->text(2, 1), QString::fromUtf8("警報状態"));
        QCOMPARE(g->text(3, 1), QString::fromUtf8("警報1"));
        QCOMPARE(g->text(6, 1), QString::number(rs));
        lists->Option1.value(1)->click();
        QCOMPARE(lists->Text2.value(0)->text(), QString("32A"));
        QCOMPARE(d.UseWCount(), 2);
        QCOMPARE(d.UseRCount(), 1);
        key(7);

        // The confirmation screen.
        auto *confirm = at<uscStep4S>(16);
        QVERIFY(confirm);
        QCOMPARE(confirm->vaSpread1.value(0)->text(3, 1), "2" + gLib().tranStr("Dai"));
        QVERIFY(!confirm->vaSpread2.value(0)->isVisible());
        QCOMPARE(main->subTitle(), QString("CommonConfCaption"));
        QTest::mouseClick(confirm->TabStrip1, Qt::LeftButton, {}, confirm->TabStrip1->tabRect(2).center());
        QCOMPARE(confirm->currentTab(), 3);
        QCOMPARE(main->subTitle(), QString("WriteConfCaption"));
        SpreadGrid *w = confirm->vaSpread2.value(1);
        QCOMPARE(w->text(3, 1), QString("2"));
        QCOMPARE(QStringList({w->text(1, 2), w->text(2, 2), w->text(3, 2)}),
                 QStringList({"CompCodeCaption", "W", "320"}));
        SpreadGrid *rows = confirm->vaSpread3.value(1);
        QCOMPARE(QStringList({rows->text(1, 1), rows->text(2, 1), rows->text(3, 1), rows->text(4, 1), rows->text(5, 1)}),
                 QStringList({"01/VC31", QString::fromUtf8("目標値モニタ(SV)"), "30102", "D", QString::number(ws)}));

        // Save: the Simple R/W setting file only.
        const QString file = env.home->file("walk.k4S");
        env.dialogs.fileAnswer = {true, file, 0};
        key(8);
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        QCOMPARE(env.dialogs.fileRequests.last().filters.size(), 1);
        QVERIFY(env.dialogs.fileRequests.last().filters.first().contains("*.k4S"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(main->NowIndex(), 16);
        // Export: no question, a CSV report.
        const QString csv = env.home->file("walk.csv");
        env.dialogs.fileAnswer = {true, csv, 0};
        key(3);
        QVERIFY(env.dialogs.messages.isEmpty());
        QVERIFY(QFile(csv).size() > 0);

        // Connection check, send.
        key(1);
        QCOMPARE(main->NowIndex(), 16);
        key(5);
        QCOMPARE(confirm->Label2->text(), QString("ConnectCompleted"));
        QVERIFY(confirm->Command1.value(1)->isEnabled());
        const QList<QByteArray> expected = testsupport::sendFrames(d);
        key(1);
        auto *send = at<uscSend>(17);
        QVERIFY(send);
        QTRY_COMPARE(send->Label2->text(), QString("SettingSuccess"));
        const QStringList sent = loggedFrames(*env.home);
        QCOMPARE(sent.mid(sent.size() - expected.size()), readable(expected));
        QStringList codes{"90", "92", "40", "01", "02"};
        for (int i = 0; i < 200; ++i)
            codes << "41";
        for (int i = 0; i < 200; ++i)
            codes << "42";
        codes << "43" << "44" << "91";
        QCOMPARE(commandCodes(sent.mid(sent.size() - expected.size())), codes);

        // The write list moved into instrument 2's block, ending before its
        // end: caught before sending.
        key(6);
        QVERIFY(at<uscStep4S>(16));
        key(6);
        key(6);
        QCOMPARE(at<uscStepSimple>(14), lists);
        QVERIFY(typeCell(g, 6, 1, QString::number(second + 1)));
        QCOMPARE(d.mWStartAdr, second + 1);
        QVERIFY(d.mWStartAdr + d.GetWDataMaxCount() - 1 < blockEnd2);
        key(7);
        key(7);
        QVERIFY(at<uscStep4S>(16));
        env.dialogs.messageAnswer = 7;
        key(5);
        key(1);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messageTitle, QString("AddressCheck"));
        QCOMPARE(main->NowIndex(), 16);
        QCOMPARE(confirm->TabStrip1->currentIndex(), 2);
        QCOMPARE(confirm->vaSpread3.value(1)->activeRow(), 1);
        QCOMPARE(confirm->vaSpread3.value(1)->activeCol(), 5);
    }

    // 31 instruments and both lists full, every entry made on the list
    // screen, then saved, opened again from the start screen and sent.
    void theLargestConfigurationSavesReopensAndSends()
    {
        clsCommonData &d = main->m_DevData;
        uscStep2S *common = toCommonSettings();
        QVERIFY(common);
        typeField(common->Text1, "31");
        key(7);
        QCOMPARE(d.DeviceCount(), QString("31"));
        key(7);
        auto *lists = at<uscStepSimple>(14);
        QVERIFY(lists);
        const QStringList refs = d.RefDic().RefToCatParam.value(d.GetDeviceData(1)->DeviceName).keys();
        QVERIFY(refs.size() > 40);
        for (int pass = 0; pass < 2; ++pass) {
            SpreadGrid *g = lists->vaSpread3;
            QCOMPARE(lists->TabStrip1->count(), 31);
            // Row r goes to instrument (r - 1) % 31 + 1, typed under its tab.
            for (int dev = 1; dev <= 31; ++dev) {
                QTest::mouseClick(lists->TabStrip1, Qt::LeftButton, {}, lists->TabStrip1->tabRect(dev - 1).center());
                QCOMPARE(lists->mlCurDevice, dev);
                for (int r = dev; r <= 200; r += 31) {
                    g->setText(4, r, refs.at((r + pass) % refs.size()));
                    emit g->changed(4, r);
                }
            }
            QCOMPARE(lists->Text2.value(1)->text(), QString("200"));
            key(7);
        }
        auto *confirm = at<uscStep4S>(16);
        QVERIFY(confirm);
        QCOMPARE(d.UseWCount(), 200);
        QCOMPARE(d.UseRCount(), 200);
        QCOMPARE(d.GetRData(200)->DevNo, 200 % 31 == 0 ? 31 : 200 % 31);
        // The device's version decides what the instrument frames carry.
        key(5);
        QCOMPARE(confirm->Label2->text(), QString("ConnectCompleted"));
        const QList<QByteArray> expected = testsupport::sendFrames(d);

        const QString file = env.home->file("largest.k4S");
        env.dialogs.fileAnswer = {true, file, 0};
        key(8);
        QVERIFY(env.dialogs.messages.isEmpty());
        QVERIFY(QFile::exists(file));

        // Back to the start, open it: the settings are cleared first, then
        // read from the file.
        for (int i = 0; i < 6 && main->NowIndex() % 10 != 0; ++i)
            key(6);
        auto *start = at<uscStep1>(10);
        QVERIFY(start);
        start->optMenu.value(1)->click();
        QCOMPARE(d.UseWCount(), 0);
        env.dialogs.fileAnswer = {true, file, 0};
        start->Command3->click();
        QCOMPARE(d.DeviceCount(), QString("31"));
        key(7);
        confirm = at<uscStep4S>(16);
        QVERIFY(confirm);
        QCOMPARE(confirm->vaSpread1.value(0)->text(3, 1), "31" + gLib().tranStr("Dai"));
        QTest::mouseClick(confirm->TabStrip1, Qt::LeftButton, {}, confirm->TabStrip1->tabRect(1).center());
        QCOMPARE(confirm->vaSpread3.value(1)->MaxRows(), 200);
        QCOMPARE(confirm->vaSpread3.value(1)->text(1, 200), d.GetRData(200)->GetDeviceLabel());
        QVERIFY(!confirm->vaSpread3.value(1)->text(3, 200).isEmpty());
        QCOMPARE(testsupport::sendFrames(d), expected);

        key(5);
        key(1);
        auto *send = at<uscSend>(17);
        QVERIFY(send);
        QTRY_COMPARE(send->Label2->text(), QString("SettingSuccess"));
        const QStringList sent = loggedFrames(*env.home);
        QVERIFY(sent.size() >= expected.size());
        const QStringList last = sent.mid(sent.size() - expected.size());
        QCOMPARE(last, readable(expected));
        QStringList codes{"90", "92", "40"};
        for (int i = 1; i <= 31; ++i)
            codes << QString("%1").arg(i, 2, 10, QChar('0'));
        for (int i = 0; i < 200; ++i)
            codes << "41";
        for (int i = 0; i < 200; ++i)
            codes << "42";
        codes << "43" << "44" << "91";
        QCOMPARE(commandCodes(last), codes);
    }
};

QTEST_MAIN(tst_simpleWalk)
#include "tst_simpleWalk.moc"
