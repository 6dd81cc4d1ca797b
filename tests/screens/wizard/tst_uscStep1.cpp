// The start screen: the port list, the connection check against the
// built-in simulated device ("/dm") and against an independent device on a
// pseudo-terminal, the read-back gate, the three options and where F7 goes.
#include "WizardFixture.h"

#include "Kv4dSim.h"
#include "screens/transfer/ScreenTestHelpers.h"

#include "link/frmComm.h"
#include "platform/serial/ByteChannel.h"
#include "screens/wizard/uscStep1.h"
#include "shell/contract/SerialPortList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace wizardtest;

class tst_uscStep1 : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmComm> link;
    uscStep1 *s = nullptr;

    // The screen shown with a link made now (after the switches were set).
    void showScreen()
    {
        link = std::make_unique<frmComm>();
        s = env.show(new uscStep1, link.get());
    }
    QString lastCom() const { return gLib().loadINIParam("COMM", "LastCOMIndex", "none"); }
    void useDummyDevice(const QString &version)
    {
        gDummyMode = true;
        gDummyVersion = version;
        gDummyDelay = 1;
    }

private slots:
    void init() { QVERIFY(env.setUp()); }
    void cleanup()
    {
        env.tearDown();
        link.reset();
    }

    void identity()
    {
        uscStep1 screen;
        QCOMPARE(screen.StepNo(), 0);
        QCOMPARE(screen.StepName(), QString("ConnectStartScr"));
        QCOMPARE(screen.objectName(), QString("uscStep1"));
        for (const char *name : {"Combo1", "Command2", "Version", "Caution", "Command3", "Label1", "Description2",
                                 "Frame1", "Logo"})
            QVERIFY2(screen.control(name), name);
        QCOMPARE(screen.optMenu.value(2)->objectName(), QString("optMenu"));
        QCOMPARE(screen.control("optMenu", 2), screen.optMenu.value(2));
        QCOMPARE(screen.control("Command1", 7), screen.Command1.value(7));
        // No way back from the first step.
        QVERIFY(!screen.functionKeyButton(6));
        QCOMPARE(screen.functionKeyButton(5), screen.Command2);
    }

    void showingTheScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("3 is COM4") << "3" << 3;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("15 is COM16") << "15" << 15;
        QTest::newRow("16 is none") << "16" << -1;
        QTest::newRow("x is none") << "x" << -1;
        QTest::newRow("-1 is none") << "-1" << -1;
    }
    void showingTheScreen()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        gLib().saveINIParam("COMM", "LastCOMIndex", stored);
        setComm("Port2", "/dev/ttyKV4D");
        env.data->sDataFileName = "/some/file.k4N";
        showScreen();
        QCOMPARE(s->Combo1->count(), 16);
        QCOMPARE(s->Combo1->itemText(0), "COM1 (" + SerialPortList::devicePath(1) + ")");
        QCOMPARE(s->Combo1->itemText(1), QString("COM2 (/dev/ttyKV4D)"));
        QVERIFY(s->Combo1->itemText(15).startsWith("COM16 ("));
        QCOMPARE(s->Combo1->currentIndex(), selected);
        QVERIFY(!s->optMenu.value(2)->isEnabled());
        QVERIFY(!s->Caution->isVisible());
        QCOMPARE(s->Version->text(), QString("KV4Version:"));
        QVERIFY(s->Command1.value(7)->isEnabled());
        // The first option is chosen without its click: the settings stay.
        QVERIFY(s->optMenu.value(0)->isChecked());
        QVERIFY(!s->Command3->isEnabled());
        QCOMPARE(env.data->sDataFileName, QString("/some/file.k4N"));
        QCOMPARE(lastCom(), stored);
    }

    void theCheckAgainstTheSimulatedDevice_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("offered");
        QTest::newRow("200D") << "200D" << 2.0f << "KV4Version:  2.00D" << true;
        QTest::newRow("201A") << "201A" << 2.0f << "KV4Version:  2.01A" << true;
        QTest::newRow("115A under 2.0") << "115A" << 2.0f << "KV4Version:  1.15A" << false;
        QTest::newRow("115A under /v 1.0") << "115A" << 1.0f << "KV4Version:  1.15A" << true;
    }
    void theCheckAgainstTheSimulatedDevice()
    {
        QFETCH(QString, version);
        QFETCH(float, minimum);
        QFETCH(QString, line);
        QFETCH(bool, offered);
        useDummyDevice(version);
        gMinVersion = minimum;
        showScreen();
        s->Combo1->setCurrentIndex(3);
        QVERIFY(!s->optMenu.value(2)->isEnabled());
        QTest::keyClick(s, Qt::Key_F5);
        QCOMPARE(s->Version->text(), line);
        QCOMPARE(lastCom(), QString("3"));
        QCOMPARE(env.data->mKV4Version, version);
        QCOMPARE(s->optMenu.value(2)->isEnabled(), offered);
        QCOMPARE(s->Caution->isVisible(), !offered);
        if (!offered)
            QCOMPARE(s->Caution->text(), QString("Caution"));
        QVERIFY(!link->channel()->isOpen());
    }

    void theCautionNamesTheMinimum()
    {
        useDummyDevice("115A");
        // The shipped text carries the placeholder.
        clsINI ini;
        gLib().openLangFile(ini);
        ini.putIniData("Language", "KeyCaution", "below {Version}, no reading back ({Version})");
        gMinVersion = 2.5f;
        showScreen();
        s->Command2_Click();
        QCOMPARE(s->Caution->text(), QString("below 2.50, no reading back (2.50)"));
    }

    void aFailedCheckTakesReadingBackAway()
    {
        useDummyDevice("200D");
        showScreen();
        s->Command2_Click();
        s->optMenu.value(2)->click();
        QVERIFY(s->optMenu.value(2)->isChecked());
        // A value set on the way: falling back to a new configuration
        // starts it new, as a click on that option does.
        env.data->PLC = 2;
        env.data->sDataFileName = "/x.k4N";
        gDummyVersion = "115A";
        s->Command2_Click();
        QVERIFY(s->optMenu.value(0)->isChecked());
        QCOMPARE(env.data->PLC, 0);
        QCOMPARE(env.data->sDataFileName, QString());
        QVERIFY(!s->Command3->isEnabled());
        QVERIFY(!s->optMenu.value(2)->isEnabled());
        QVERIFY(s->Caution->isVisible());
        // Showing the screen again withdraws it too.
        gDummyVersion = "200D";
        s->Command2_Click();
        QVERIFY(s->optMenu.value(2)->isEnabled());
        s->hide();
        s->show();
        QVERIFY(!s->optMenu.value(2)->isEnabled());
    }

    void aPortThatDoesNotExistShowsWhy()
    {
        setComm("Port2", env.home->file("no-such-tty"));
        setComm("CommTimeOut(mSec)", "50");
        showScreen();
        s->Combo1->setCurrentIndex(1);
        s->Command2_Click();
        const QString text = s->Version->text();
        QVERIFY2(text.startsWith(env.home->file("no-such-tty") + ": "), qPrintable(text));
        QVERIFY2(text.size() > env.home->file("no-such-tty").size() + 2, qPrintable(text));
        QVERIFY(!s->optMenu.value(2)->isEnabled());
        QVERIFY(s->Caution->isVisible());
        QCOMPARE(lastCom(), QString("1"));
    }

    void withNoPortChosenTheFirstIsChecked()
    {
        useDummyDevice("200D");
        gLib().saveINIParam("COMM", "LastCOMIndex", "x");
        showScreen();
        QCOMPARE(s->Combo1->currentIndex(), -1);
        s->Command2_Click();
        QCOMPARE(s->Combo1->currentIndex(), 0);
        QCOMPARE(lastCom(), QString("0"));
        QCOMPARE(link->mlCommPort, 1);
        QCOMPARE(s->Version->text(), QString("KV4Version:  2.00D"));
    }

    void theCheckAgainstADeviceOnAPseudoTerminal_data()
    {
        // 0 good, 1 silent, 2 old (no version field), 3 refused by its status
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("offered");
        QTest::newRow("good device") << 0 << "KV4Version:  2.00D" << true;
        QTest::newRow("silent device") << 1 << "KV4Version:" << false;
        QTest::newRow("old device") << 2 << "KV4Version:  1.15 " << false;
        // The version still counts, as the device gave it; the line stays bare.
        QTest::newRow("status refused, version 2.00") << 3 << "KV4Version:" << true;
    }
    void theCheckAgainstADeviceOnAPseudoTerminal()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(bool, offered);
        Kv4dSim sim;
        QString why;
        QVERIFY2(transfertest::startDeviceAsCom1(sim, &why), qPrintable(why));
        if (kind == 1)
            sim.addFault("90", Kv4dSim::Dir::Any, Kv4dSim::Fault::silent());
        if (kind == 2)
            sim.setVersion("");
        if (kind == 3)
            sim.addFault("90", Kv4dSim::Dir::Any, Kv4dSim::Fault::replaceField(0, "0"));
        showScreen();
        s->Combo1->setCurrentIndex(0);
        QTest::keyClick(s, Qt::Key_F5);
        QCOMPARE(s->Version->text(), line);
        QCOMPARE(s->optMenu.value(2)->isEnabled(), offered);
        QCOMPARE(s->Caution->isVisible(), !offered);
        // The connect command alone, tried again by the link on silence.
        QTRY_VERIFY(sim.frameCount() >= 1);
        for (const QByteArray &c : sim.sequence())
            QCOMPARE(c, QByteArray("90,1"));
        QCOMPARE(sim.frameCount(), kind == 1 ? 4 : 1);
        QVERIFY(!link->channel()->isOpen());
        QCOMPARE(env.data->KV4Version() >= 2.0f, offered);
    }

    void optionsAndTheSettings()
    {
        showScreen();
        env.data->PLC = 2;
        env.data->sDataFileName = "/x.k4N";
        // The option already chosen is no new choice.
        s->optMenu.value(0)->click();
        QCOMPARE(env.data->PLC, 2);
        s->optMenu.value(1)->click();
        QCOMPARE(env.data->PLC, 0);
        QCOMPARE(env.data->sDataFileName, QString());
        QVERIFY(s->Command3->isEnabled());
        env.data->PLC = 1;
        s->optMenu.value(1)->click();
        QCOMPARE(env.data->PLC, 1);
        s->optMenu.value(0)->click();
        QCOMPARE(env.data->PLC, 0);
        QVERIFY(!s->Command3->isEnabled());
        // Reading back keeps the settings.
        env.data->PLC = 1;
        s->optMenu.value(2)->setEnabled(true);
        s->optMenu.value(2)->click();
        QCOMPARE(env.data->PLC, 1);
        QVERIFY(!s->Command3->isEnabled());
    }

    void theSettingFileChoice()
    {
        showScreen();
        s->optMenu.value(1)->click();
        // Cancelled: nothing changes.
        env.dialogs.fileAnswer = {};
        s->Command3_Click();
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        const DialogProvider::FileRequest r = env.dialogs.fileRequests.first();
        QCOMPARE(r.title, QString("SelectFile"));
        QCOMPARE(r.filters, (QStringList{"KV4SettingFile(*.k4N)", "KV4SettingFile(*.k4S)", "KV4SettingFile(*.k4C)"}));
        QVERIFY(r.mustExist);
        QVERIFY(!r.save);
        QCOMPARE(r.folder, env.data->GetLastFolder());
        QCOMPARE(env.data->sDataFileName, QString());
        QVERIFY(env.dialogs.messages.isEmpty());

        // A good file is loaded at once.
        const QString good = env.home->file("three.k4N");
        {
            clsCommonData other;
            other.setDeviceCount("3");
            other.PLC = 2;
            QVERIFY(other.save(good));
        }
        env.dialogs.fileAnswer = {true, good, 0};
        s->Command3_Click();
        QCOMPARE(env.data->sDataFileName, good);
        QCOMPARE(env.data->DeviceCount(), QString("3"));
        QCOMPARE(env.data->PLC, 2);

        // A broken one says why and changes nothing.
        const QString broken = env.home->file("broken.k4N");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a setting file\r\n");
        f.close();
        env.dialogs.fileAnswer = {true, broken, 0};
        s->Command3_Click();
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY(!env.dialogs.messages.first().first.isEmpty());
        QCOMPARE(env.data->sDataFileName, good);
        QCOMPARE(env.data->DeviceCount(), QString("3"));
    }

    void whereF7Goes()
    {
        useDummyDevice("200D");
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);

        // A new configuration.
        QTest::keyClick(s, Qt::Key_F7);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.takeFirst().first().toInt(), 7);
        QVERIFY(!s->Command1.value(7)->isEnabled());
        QTest::keyClick(s, Qt::Key_F7);
        QCOMPARE(next.count(), 0);

        // A setting file: only when one exists.
        s->hide();
        s->show();
        s->optMenu.value(1)->click();
        QTest::keyClick(s, Qt::Key_F7);
        QCOMPARE(next.count(), 0);
        QCOMPARE(env.messageTexts(), QStringList{"NotFileSelect"});
        QVERIFY(s->Command1.value(7)->isEnabled());
        const QString file = env.home->file("a.k4N");
        QVERIFY(clsCommonData().save(file));
        env.dialogs.fileAnswer = {true, file, 0};
        s->Command3->click();
        QTest::keyClick(s, Qt::Key_F7);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.takeFirst().first().toInt(), 99);

        // Reading back, after a good check.
        s->hide();
        s->show();
        s->Command2->click();
        s->optMenu.value(2)->click();
        s->Command1.value(7)->click();
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.takeFirst().first().toInt(), 98);

        // No option chosen: nothing.
        s->hide();
        s->show();
        QButtonGroup *group = s->optMenu.value(0)->group();
        group->setExclusive(false);
        s->optMenu.value(0)->setChecked(false);
        group->setExclusive(true);
        s->Command1_Click(7);
        QCOMPARE(next.count(), 0);

        QTest::keyClick(s, Qt::Key_F10);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.takeFirst().first().toInt(), 10);
        // F6 has no button here.
        QTest::keyClick(s, Qt::Key_F6);
        QCOMPARE(next.count(), 0);
    }
};

QTEST_MAIN(tst_uscStep1)
#include "tst_uscStep1.moc"
