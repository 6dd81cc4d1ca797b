// The mode screen: the data versions it shows, the mode change and the
// reset it does, the current mode chosen again, and its keys.
#include "WizardFixture.h"

#include "model/DeviceMode.h"
#include "screens/wizard/uscModeSelect.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QUrl>

using namespace wizardtest;

namespace {

void writeVersion(const QString &folder, const QByteArray &text)
{
    QFile f(folder + "/Version.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// What a reset leaves, per mode: every slot's placement and the
// occupation trigger.
struct Defaults {
    qint32 placement;
    qint32 occupation;
};

} // namespace

class tst_uscModeSelect : public QObject
{
    Q_OBJECT

    Env env;
    uscModeSelect *s = nullptr;

    void showScreen()
    {
        auto *screen = new uscModeSelect;
        screen->readVersionFile = &mdlMain::readVersionFile;
        s = env.show(screen);
    }
    // A configuration worth keeping: a file, a maker, placements, a list
    // entry.
    void fillSettings()
    {
        env.data->sDataFileName = "/kept.k4N";
        env.data->PLC = 2;
        env.data->setDeviceCount("3");
        env.data->GetDeviceData(2)->mlDReg = 1234;
        env.data->GetWData(1)->DevNo = 1;
        env.data->mOccuTriggerAdr = 777;
    }
    void verifyKept()
    {
        QCOMPARE(env.data->sDataFileName, QString("/kept.k4N"));
        QCOMPARE(env.data->PLC, 2);
        QCOMPARE(env.data->DeviceCount(), QString("3"));
        QCOMPARE(env.data->GetDeviceData(2)->mlDReg, 1234);
        QCOMPARE(env.data->GetWData(1)->DevNo, 1);
        QCOMPARE(env.data->mOccuTriggerAdr, 777);
    }

private slots:
    void init() { QVERIFY(env.setUp()); }
    void cleanup() { env.tearDown(); }

    void identity()
    {
        uscModeSelect screen;
        QCOMPARE(screen.StepNo(), 1);
        QCOMPARE(screen.StepName(), QString("ModeSelectScr"));
        for (int i = 0; i < 3; ++i)
            for (const char *name : {"Option1", "Label2", "Label3", "Image1", "Shape1"})
                QVERIFY2(screen.control(name, i), name);
        QCOMPARE(screen.Option1.value(2)->objectName(), QString("Option1"));
        for (int k : {6, 7, 10})
            QCOMPARE(screen.functionKeyButton(k), screen.Command1.value(k));
    }

    void showingTheVersionsAndTheMode()
    {
        const QString root = env.home->dataFolder();
        writeVersion(root + "/Data", "Normal 1.2.3\r\nsecond line\r\n");
        writeVersion(root + "/Data_ref", "Reference 4.5\r\n");
        QFile::remove(root + "/Data_c/Version.txt");
        env.data->setDeviceMode(DeviceMode::Compatible);
        fillSettings();
        showScreen();
        QCOMPARE(s->Label3.value(0)->text(), QString("Normal 1.2.3"));
        QCOMPARE(s->Label3.value(1)->text(), QString("Reference 4.5"));
        QCOMPARE(s->Label3.value(2)->text(), QString());
        QVERIFY(s->Option1.value(2)->isChecked());
        QCOMPARE(QApplication::focusWidget(), s->Option1.value(2));
        QVERIFY(s->Command1.value(7)->isEnabled());
        // Showing discards nothing.
        verifyKept();
    }

    void changingTheModeResetsTheSettings_data()
    {
        QTest::addColumn<qint32>("from");
        QTest::addColumn<qint32>("to");
        QTest::addColumn<qint32>("placement");
        QTest::addColumn<qint32>("occupation");
        QTest::newRow("Normal to Compatible") << DeviceMode::Normal << DeviceMode::Compatible << 500 << 490;
        QTest::newRow("Compatible to Normal") << DeviceMode::Compatible << DeviceMode::Normal << 600 << 100;
        QTest::newRow("Normal to Simple R/W") << DeviceMode::Normal << DeviceMode::SimpleRW << 600 << 100;
        QTest::newRow("Simple R/W to Compatible") << DeviceMode::SimpleRW << DeviceMode::Compatible << 500 << 490;
    }
    void changingTheModeResetsTheSettings()
    {
        QFETCH(qint32, from);
        QFETCH(qint32, to);
        QFETCH(qint32, placement);
        QFETCH(qint32, occupation);
        env.data->setDeviceMode(from);
        env.data->ClearData();
        fillSettings();
        showScreen();
        s->Option1.value(to)->click();
        QCOMPARE(env.data->DeviceMode(), to);
        for (qint32 i = 1; i <= clsCommonData::kMaxDevice; ++i)
            QCOMPARE(env.data->GetDeviceData(i)->mlDReg, placement);
        QCOMPARE(env.data->mOccuTriggerAdr, occupation);
        QCOMPARE(env.data->DeviceCount(), QString("1"));
        QCOMPARE(env.data->PLC, 0);
        QCOMPARE(env.data->sDataFileName, QString());
        QCOMPARE(env.data->GetWData(1)->DevNo, 0);
        QCOMPARE(env.data->UseWCount() + env.data->UseRCount(), 0);
    }

    void theCurrentModeChosenAgainKeepsEverything_data()
    {
        QTest::addColumn<QString>("through");
        QTest::newRow("option") << "Option1";
        QTest::newRow("picture") << "Image1";
        QTest::newRow("description") << "Label2";
    }
    void theCurrentModeChosenAgainKeepsEverything()
    {
        QFETCH(QString, through);
        env.data->setDeviceMode(DeviceMode::Compatible);
        fillSettings();
        showScreen();
        QWidget *w = s->control(through, 2);
        if (through == "Option1")
            static_cast<QRadioButton *>(w)->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(env.data->DeviceMode(), DeviceMode::Compatible);
        verifyKept();
    }

    void thePictureAndTheDescriptionChooseTheirMode()
    {
        fillSettings();
        showScreen();
        QTest::mouseClick(s->Image1.value(2), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(env.data->DeviceMode(), DeviceMode::Compatible);
        QVERIFY(s->Option1.value(2)->isChecked());
        QCOMPARE(env.data->mOccuTriggerAdr, 490);
        QTest::mouseClick(s->Label2.value(1), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(env.data->DeviceMode(), DeviceMode::SimpleRW);
        QVERIFY(s->Option1.value(1)->isChecked());
    }

    void everyKeyLeavesNextDisabled_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F6") << 6;
        QTest::newRow("F7") << 7;
        QTest::newRow("F10") << 10;
    }
    void everyKeyLeavesNextDisabled()
    {
        QFETCH(int, key);
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        QTest::keyClick(s, Qt::Key(Qt::Key_F1 + key - 1));
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), key);
        QVERIFY(!s->Command1.value(7)->isEnabled());
        // Until the next showing.
        s->hide();
        s->show();
        QVERIFY(s->Command1.value(7)->isEnabled());
    }

    void aDroppedFileGoesToTheOwner()
    {
        showScreen();
        QVERIFY(s->handOverDroppedFiles({QUrl::fromLocalFile("/a.k4N"), QUrl::fromLocalFile("/b.k4N")}));
        QCOMPARE(env.owner.commands, QStringList{"/a.k4N"});
        QVERIFY(s->acceptDrops());
    }

    void theLayoutKeepsThreeColumns()
    {
        showScreen();
        s->resize(900, 500);
        s->resize(1000, 540);
        const QRect a = s->Shape1.value(0)->geometry();
        const QRect b = s->Shape1.value(1)->geometry();
        const QRect c = s->Shape1.value(2)->geometry();
        QCOMPARE(a.width(), b.width());
        QVERIFY(a.right() < b.left() + 2 && b.right() < c.left() + 2);
        for (int i = 0; i < 3; ++i) {
            const QRect f = s->Shape1.value(i)->geometry();
            QVERIFY(f.contains(s->Option1.value(i)->geometry()));
            QVERIFY(f.contains(s->Label3.value(i)->geometry()));
            QCOMPARE(s->Image1.value(i)->geometry(), f);
        }
    }
};

QTEST_MAIN(tst_uscModeSelect)
#include "tst_uscModeSelect.moc"
