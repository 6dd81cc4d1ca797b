// The write-list and read-list editor: placement registers, binding rows
// by parameter or typed reference, rows of other instruments, the two
// lists kept apart, entries matched again on showing (and those naming no
// instrument taken out of use), the register option, tabs and keys.
#include "SimpleFixture.h"

#include "screens/simple/uscStepSimple.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>

using namespace simpletest;

class tst_uscStepSimple : public QObject
{
    Q_OBJECT

    Env env;
    uscStepSimple *s = nullptr;
    SpreadGrid *g = nullptr;

    void showList(qint32 mode)
    {
        if (!s) {
            s = new uscStepSimple;
            s->setScrRWMode(mode);
            env.show(s);
        } else {
            s->hide();
            s->setScrRWMode(mode);
            s->show();
        }
        g = s->vaSpread3;
    }
    void clickTab(int index) { QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(index).center()); }

private slots:
    void init()
    {
        QVERIFY(setUpSimple(env));
        s = nullptr;
        env.data->setDeviceCount("3");
        env.data->GetDeviceData(3)->setDeviceIndex("1"); // another model on tab 3
        env.data->mWStartAdr = 500;
        env.data->mRStartAdr = 700;
    }
    void cleanup() { env.tearDown(); }

    void identityFollowsTheList()
    {
        uscStepSimple screen;
        const std::tuple<int, int, QString> rows[] = {{0, 4, "SimpleSettingWScr"}, {1, 5, "SimpleSettingRScr"},
                                                      {2, 0, ""}};
        for (const auto &[mode, step, name] : rows) {
            screen.setScrRWMode(mode);
            QCOMPARE(screen.ScrRWMode(), mode);
            QCOMPARE(screen.StepNo(), step);
            QCOMPARE(screen.StepName(), name);
        }
    }

    void thePlacementColumn()
    {
        showList(0);
        QCOMPARE(g->text(6, 1), QString("500"));
        QCOMPARE(g->text(6, 2), QString("501"));
        QCOMPARE(g->text(6, 200), QString("699"));
        QCOMPARE(s->RegistaRange.value(0)->text(), QString("D500"));
        QCOMPARE(s->RegistaRange.value(1)->text(), QString("D699"));
        QCOMPARE(s->Label2.value(3)->text(), QString("200"));
        QVERIFY(typeCell(g, 6, 1, "abc"));
        QCOMPARE(env.data->mWStartAdr, 500);
        QCOMPARE(g->text(6, 1), QString("500"));
        QVERIFY(typeCell(g, 6, 1, "40000"));
        QCOMPARE(env.data->mWStartAdr, 32000);
        QCOMPARE(g->text(6, 200), QString("32199"));
        // Data registers W: hexadecimal.
        env.data->mWStartAdr = 500;
        gDataRegKind = 1;
        showList(0);
        QCOMPARE(g->text(6, 1), QString("1F4"));
        QCOMPARE(g->text(6, 2), QString("1F5"));
        QCOMPARE(g->text(6, 200), QString("2BB"));
        QCOMPARE(g->text(5, 7), QString("W"));
        QCOMPARE(s->RegistaRange.value(1)->text(), QString("W2BB"));
    }

    void onlyTheEntryCellsAreEditable()
    {
        showList(0);
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(g->isLocked(c, 5), c == 1 || c == 5 || c == 6);
        QVERIFY(!g->isLocked(6, 1));
        QVERIFY(g->backColor(6, 2).isValid());
        QVERIFY(!g->backColor(4, 2).isValid());
    }

    void aParameterChosenBindsTheRow()
    {
        showList(0);
        clickTab(1);
        QVERIFY(chooseCell(g, 2, 3, QString::fromUtf8("PID")));
        QVERIFY(chooseCell(g, 3, 3, QString::fromUtf8("積分時間(I)")));
        QCOMPARE(g->text(4, 3), QString("40202"));
        QCOMPARE(g->text(1, 3), QString("02/VC31"));
        QCOMPARE(s->Text2.value(1)->text(), QString("1"));
        const clsRWData &e = *env.data->GetWData(3);
        QCOMPARE(e.DevNo, 2);
        QCOMPARE(e.DevName, env.data->GetDeviceData(2)->DeviceName);
        QCOMPARE(e.ParamName, QString::fromUtf8("積分時間(I)"));
        QCOMPARE(e.RefNo, QString("40202"));
        // Another category: the parameter list follows, the entry stays.
        QVERIFY(chooseCell(g, 2, 3, QString::fromUtf8("モニタ")));
        QVERIFY(g->text(3, 3).isEmpty());
        QVERIFY(g->listItems(3, 3).contains(QString::fromUtf8("測定値(PV)")));
        QCOMPARE(env.data->GetWData(3)->DevNo, 2);
        QCOMPARE(s->Text2.value(1)->text(), QString("1"));
    }

    void aTypedReferenceBindsOrEmptiesTheRow()
    {
        showList(0);
        QVERIFY(typeCell(g, 4, 1, "030105"));
        QCOMPARE(g->text(3, 1), QString::fromUtf8("状態フラグ"));
        QCOMPARE(g->text(1, 1), QString("01/VC31"));
        QCOMPARE(s->Text2.value(1)->text(), QString("1"));
        // Not in the dictionary: out of use, the parameter name kept.
        QVERIFY(typeCell(g, 4, 1, "99999"));
        QVERIFY(g->text(1, 1).isEmpty());
        QVERIFY(g->text(3, 1).isEmpty());
        QVERIFY(g->text(4, 1).isEmpty());
        QCOMPARE(g->listIndex(2, 1), 0);
        QCOMPARE(s->Text2.value(1)->text(), QString("0"));
        QCOMPARE(env.data->GetWData(1)->DevNo, 0);
        QCOMPARE(env.data->GetWData(1)->ParamName, QString::fromUtf8("状態フラグ"));
    }

    void rowsOfOtherInstrumentsKeepTheirOwn()
    {
        showList(0);
        QVERIFY(typeCell(g, 4, 1, "30101"));
        QSignalSpy titles(s, &StepScreen::SubTitleChange);
        clickTab(2);
        QCOMPARE(s->mlCurDevice, 3);
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.first().first().toString(), env.data->GetDeviceData(3)->GetDeviceName());
        QVERIFY(g->backColor(2, 1).isValid());
        QVERIFY(!g->backColor(2, 2).isValid());
        // An edit of the grey row goes to its own instrument.
        QVERIFY(typeCell(g, 4, 1, "40101"));
        QCOMPARE(env.data->GetWData(1)->DevNo, 1);
        QCOMPARE(g->text(1, 1), QString("01/VC31"));
        // An empty row belongs to the tab's instrument: its categories.
        QCOMPARE(g->listItems(2, 2), env.data->RefDic().CatComboStr.value(env.data->GetDeviceData(3)->DeviceName).split('\t'));
    }

    void theListsStayApart()
    {
        showList(0);
        QVERIFY(typeCell(g, 4, 1, "30101"));
        s->Option1.value(1)->click();
        typeField(s->Text2.value(0), "900");
        showList(1);
        QCOMPARE(g->text(6, 1), QString("700"));
        QVERIFY(g->text(1, 1).isEmpty());
        QVERIFY(s->Option1.value(0)->isChecked());
        QVERIFY(!s->Text2.value(0)->isEnabled());
        QCOMPARE(s->Text2.value(0)->text(), QString("810"));
        QVERIFY(typeCell(g, 4, 2, "10002"));
        QVERIFY(typeCell(g, 6, 1, "750"));
        clsCommonData &d = *env.data;
        QCOMPARE(d.UseWCount(), 1);
        QCOMPARE(d.UseRCount(), 1);
        QCOMPARE(d.GetRData(2)->RefNo, QString("10002"));
        QCOMPARE(d.GetWData(2)->DevNo, 0);
        QCOMPARE(d.mWStartAdr, 500);
        QCOMPARE(d.mRStartAdr, 750);
        QVERIFY(d.bCompCode);
        QCOMPARE(d.mlCompCode, 900);
        QVERIFY(!d.bReadTrigger);
        QCOMPARE(d.mlReadTrigger, 810);
    }

    void theRegisterOption()
    {
        gTrigRegKind = 1;
        env.data->bReadTrigger = true;
        showList(1);
        QVERIFY(s->Option1.value(1)->isChecked());
        QVERIFY(s->Text2.value(0)->isEnabled());
        QCOMPARE(s->Text2.value(0)->text(), QString("32A"));
        typeField(s->Text2.value(0), "99999");
        QCOMPARE(env.data->mlReadTrigger, 32000);
        QCOMPARE(s->Text2.value(0)->text(), QString("7D00"));
        s->Option1.value(0)->click();
        QVERIFY(!env.data->bReadTrigger);
        QVERIFY(!s->Text2.value(0)->isEnabled());
        QCOMPARE(env.data->mlReadTrigger, 32000);
    }

    // Entries as a file or a model change may leave them: matched against
    // the dictionary again, and one naming no instrument taken out of use.
    void showingMatchesTheEntriesAgain()
    {
        clsCommonData &d = *env.data;
        bindEntry(d, *d.GetWData(1), 1, 3);
        d.GetWData(1)->ParamName = "stale";
        bindEntry(d, *d.GetWData(2), 2);
        d.GetWData(2)->RefNo = "99999";
        bindEntry(d, *d.GetWData(3), 1);
        d.GetWData(3)->DevNo = 40;
        bindEntry(d, *d.GetWData(4), 1);
        d.GetWData(4)->DevNo = -3;
        bindEntry(d, *d.GetWData(5), 3, 2);
        showList(0);
        QCOMPARE(d.GetWData(1)->ParamName, d.RefDic().FindCatParam(d.GetWData(1)->DevName, d.GetWData(1)->RefNo).section(',', 1, 1));
        QCOMPARE(g->text(1, 1), QString("01/VC31"));
        for (int r : {2, 3, 4}) {
            QCOMPARE(d.GetWData(r)->DevNo, 0);
            QVERIFY(g->text(1, r).isEmpty());
        }
        QCOMPARE(g->text(1, 5).left(3), QString("03/"));
        QCOMPARE(s->Text2.value(1)->text(), QString("2"));
        QCOMPARE(d.UseWCount(), 2);
    }

    void tabsAndKeys()
    {
        showList(0);
        QCOMPARE(s->TabStrip1->count(), 3);
        QCOMPARE(s->TabStrip1->tabText(0), QString("Device01"));
        QCOMPARE(s->TabStrip1->tabData(2).toString(), QString("Dev2"));
        QCOMPARE(s->TabStrip1->currentIndex(), 0);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(s->TabStrip1->currentIndex(), 0);
        QTest::keyClick(g, Qt::Key_PageDown, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(s->TabStrip1->currentIndex(), 2);
        QCOMPARE(s->mlCurDevice, 3);
        QTest::keyClick(g, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(s->TabStrip1->currentIndex(), 2);
        // Showing again starts on the first tab.
        showList(0);
        QCOMPARE(s->mlCurDevice, 1);

        QSignalSpy next(s, &StepScreen::ToNextPage);
        for (int k : {6, 10, 7}) {
            showList(0);
            QVERIFY(s->pressFunctionKey(k));
            QCOMPARE(next.last().first().toInt(), k);
            QVERIFY(!s->Command1.value(7)->isEnabled());
        }
        // F7 stays off until the screen is shown again; F1 is no key here.
        QVERIFY(!s->pressFunctionKey(7));
        QVERIFY(!s->pressFunctionKey(1));
    }
};

QTEST_MAIN(tst_uscStepSimple)
#include "tst_uscStepSimple.moc"
