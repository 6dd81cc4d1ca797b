// The program's own step table: the main window starts on the start screen
// and the wizard's first steps lead from one screen to the next with the
// keys, the settings carried along.
#include "MainWindowRun.h"
#include "WizardFixture.h"

#include "app/StepTable.h"
#include "library/clsINI.h"
#include "model/DeviceMode.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "screens/wizard/uscStep2.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

using namespace wizardtest;

class tst_wizardWalk : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmMain> main;

    StepScreen *current() const { return main->stepScreen(main->NowIndex()); }
    void key(int fkey) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : current(),
                                         Qt::Key(Qt::Key_F1 + fkey - 1)); }

private slots:
    void init()
    {
        QVERIFY(env.setUp());
        gDummyMode = true;
        gDummyDelay = 1;
        QVERIFY(startMainWindow(main));
    }
    void cleanup()
    {
        QVERIFY(stopMainWindow(main));
        env.tearDown();
    }

    void theScreensStandInTheirSlots()
    {
        for (int mode : {0, 1, 2}) {
            QVERIFY(qobject_cast<uscStep1 *>(main->stepScreen(10 * mode)));
            QVERIFY(qobject_cast<uscModeSelect *>(main->stepScreen(10 * mode + 1)));
        }
        QVERIFY(qobject_cast<uscStep2 *>(main->stepScreen(2)));
        QVERIFY(qobject_cast<uscStep2 *>(main->stepScreen(22)));
        QVERIFY(!qobject_cast<uscStep2 *>(main->stepScreen(12)));
        QCOMPARE(main->stepScreen(0)->OwnerForm, main.get());
        QCOMPARE(main->stepScreen(2)->m_DevData, &main->m_DevData);
    }

    // The main window's load applies the language file to every screen; the
    // keys come from the control names and indexes.
    void theLanguageKeysFollowTheControlNames()
    {
        clsINI ini;
        gLib().openLangFile(ini);
        const std::pair<const char *, const char *> keys[] = {
            {"Caption", "uscStep1-0-optMenu-2"},      {"Caption", "uscStep1-0-Command1-7"},
            {"Caption", "uscStep1-0-Command2-0"},     {"Font", "uscStep1-0-Combo1-0"},
            {"Caption", "uscModeSelect-0-Option1-1"}, {"Caption", "uscModeSelect-0-Command1-10"},
            {"Caption", "uscStep2-0-Label2-10"},      {"Font", "uscStep2-0-Text2-0"},
            {"FontSize", "uscStep2-0-DecriptionData-16"}, {"Caption", "uscStep2-0-oTrig-1"},
            {"Font", "uscStep2-0-UpDown1-0"},
        };
        for (const auto &[section, key] : keys)
            QVERIFY2(ini.getIniData(section, key, "missing", true) != "missing", key);
        QCOMPARE(ini.getIniData("Caption", "uscStep1-0-Command1-7", "", true), QString::fromUtf8("F7 次へ"));
    }

    void theWalkThroughTheFirstSteps()
    {
        QCOMPARE(main->NowIndex(), 0);
        QVERIFY(current()->isVisible());
        auto *start = qobject_cast<uscStep1 *>(current());
        QVERIFY(start);
        QCOMPARE(main->stepTitle(), start->StepName());

        key(5);
        QCOMPARE(start->Version->text(), QString("KV4Version:  2.00D"));
        key(7);
        QCOMPARE(main->NowIndex(), 1);

        auto *modes = qobject_cast<uscModeSelect *>(current());
        QVERIFY(modes);
        modes->Option1.value(2)->click();
        QCOMPARE(main->m_DevData.DeviceMode(), DeviceMode::Compatible);
        key(7);
        QCOMPARE(main->NowIndex(), 22);

        auto *common = qobject_cast<uscStep2 *>(current());
        QVERIFY(common);
        QVERIFY(!common->Text2.value(0)->isVisible());
        QCOMPARE(common->Text2.value(3)->text(), QString("490"));
        // The count and an address typed, F6 right after: both kept.
        common->Text1->setFocus();
        common->Text1->selectAll();
        QTest::keyClicks(common->Text1, "3");
        common->Text2.value(2)->setFocus();
        common->Text2.value(2)->selectAll();
        QTest::keyClicks(common->Text2.value(2), "4500");
        QTest::keyClick(common->Text2.value(2), Qt::Key_F6);
        QCOMPARE(main->NowIndex(), 21);
        QCOMPARE(main->m_DevData.DeviceCount(), QString("3"));
        QCOMPARE(main->m_DevData.mlWriteDataAdr, 4500);

        // The same mode again keeps them; the way forward shows them.
        modes->Option1.value(2)->click();
        key(7);
        QCOMPARE(main->NowIndex(), 22);
        QCOMPARE(common->Text1->text(), QString("3"));
        QCOMPARE(common->Text2.value(2)->text(), QString("4500"));
    }
};

QTEST_MAIN(tst_wizardWalk)
#include "tst_wizardWalk.moc"
