// The common settings of Simple R/W mode: what each address field stores
// and shows in its kind, the register map that follows, the device count
// and its limits and question, the makers and kinds, and the keys.
#include "SimpleFixture.h"

#include "screens/simple/uscStep2S.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace simpletest;

class tst_uscStep2S : public QObject
{
    Q_OBJECT

    Env env;
    uscStep2S *s = nullptr;

    void showScreen() { s = env.show(new uscStep2S); }

    // The map from top to bottom, both registers of each row.
    QStringList mapTexts() const
    {
        QStringList out{s->Text2.value(3)->text()};
        for (int i : {0, 1})
            out << s->DecriptionData.value(i)->text();
        out << s->Text2.value(0)->text() + "-" + s->DecriptionData.value(8)->text();
        for (auto [a, b] : {std::pair{3, 10}, {4, 11}, {5, 12}, {6, 13}, {9, 15}, {14, 16}})
            out << s->DecriptionData.value(a)->text() + "-" + s->DecriptionData.value(b)->text();
        out << s->Text2.value(4)->text() + "-" + s->DecriptionData.value(2)->text();
        out << s->Text2.value(5)->text() + "-" + s->DecriptionData.value(7)->text();
        return out;
    }

private slots:
    void init() { QVERIFY(setUpSimple(env)); }
    void cleanup() { env.tearDown(); }

    void identity()
    {
        uscStep2S screen;
        QCOMPARE(screen.StepNo(), 2);
        QCOMPARE(screen.StepName(), QString("SimpleCommonSettingScr"));
        QCOMPARE(screen.control("Text2", 5), screen.Text2.value(5));
        QCOMPARE(screen.control("LREG", 4), screen.LREG.value(4));
        for (int k : {1, 2, 3, 4, 5, 8, 9})
            QVERIFY(!screen.functionKeyButton(k));
    }

    void theDefaultsShowTheRegisterMap()
    {
        showScreen();
        QCOMPARE(mapTexts(), QStringList({"100", "101", "102", "200-201", "204-205", "206-207", "210-211", "212-213",
                                          "220-222", "320-322", "810-811", "800-801"}));
        QVERIFY(s->FrameProCon->isVisible());
        QVERIFY(s->Option1.value(1)->isChecked()); // program controller off by default here
    }

    void eachFieldStoresInItsKind_data()
    {
        QTest::addColumn<int>("trig");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("status: not a number") << 0 << 3 << "abc" << 100 << "100";
        QTest::newRow("status: above the top") << 0 << 3 << "40000" << 32000 << "32000";
        QTest::newRow("status: negative") << 0 << 3 << "-5" << 0 << "0";
        QTest::newRow("status: decimal under trigger W") << 1 << 3 << "100" << 100 << "100";
        QTest::newRow("trigger block: hex under W") << 1 << 0 << "1a0" << 416 << "1A0";
        QTest::newRow("write data") << 0 << 1 << "4100" << 4100 << "4100";
        QTest::newRow("read data") << 0 << 2 << "4200" << 4200 << "4200";
        QTest::newRow("read trigger under W") << 1 << 4 << "32b" << 811 << "32B";
        QTest::newRow("completion code under W") << 1 << 5 << "32a" << 810 << "32A";
        QTest::newRow("completion code: not hex") << 1 << 5 << "xyz" << 800 << "320";
        QTest::newRow("completion code: above the top") << 0 << 5 << "99999" << 32000 << "32000";
    }
    void eachFieldStoresInItsKind()
    {
        QFETCH(int, trig);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        showScreen();
        s->PLC.value(0)->click();
        s->oTrig.value(trig)->click();
        typeField(s->Text2.value(field), typed);
        clsCommonData &d = *env.data;
        const qint32 members[] = {d.mTriggerAdr, d.mWDataAdr, d.mRDataAdr, d.mOccuTriggerAdr, d.mlReadTrigger,
                                  d.mlCompCode};
        QCOMPARE(members[field], stored);
        QCOMPARE(s->Text2.value(field)->text(), shown);
    }

    void mitsubishiWithTriggerW()
    {
        showScreen();
        s->PLC.value(0)->click();
        s->oTrig.value(1)->click();
        QVERIFY(s->Frame2->isVisible());
        QCOMPARE(s->Text2.value(0)->text(), QString("C8"));
        QCOMPARE(s->Text2.value(4)->text(), QString("32A"));
        QCOMPARE(s->Text2.value(5)->text(), QString("320"));
        QCOMPARE(s->DecriptionData.value(15)->text(), QString("DE"));
        QCOMPARE(s->LREG.value(0)->text(), QString("W"));
        QCOMPARE(s->LREG.value(3)->text(), QString("D"));
        QCOMPARE(s->DescriptionReglbl.value(2)->text(), QString("W"));
        QCOMPARE(s->Label2.value(1)->text(), QString("@TriggerStartAddress"));
        QCOMPARE(s->Label2.value(7)->text(), QString("*OccuDataStartAddress"));
        // The stored numbers do not change with the kind.
        QCOMPARE(env.data->mTriggerAdr, 200);
        // Choosing Mitsubishi again keeps the kinds.
        s->PLC.value(0)->click();
        QCOMPARE(gTrigRegKind, 1);
    }

    void otherMakersForceDecimal()
    {
        showScreen();
        s->PLC.value(0)->click();
        s->oTrig.value(1)->click();
        s->oData.value(1)->click();
        s->PLC.value(2)->click();
        QCOMPARE(env.data->PLC, 2);
        QVERIFY(!s->Frame2->isVisible());
        QCOMPARE(gTrigRegKind, 0);
        QCOMPARE(gDataRegKind, 0);
        QCOMPARE(s->Text2.value(0)->text(), QString("200"));
        QCOMPARE(s->Label2.value(4)->text(), QString(" CompCodeCaption"));
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(s->LREG.value(i)->text(), QString("D"));
        // Shown again with Omron while the kinds say W (a loaded file): D.
        env.data->PLC = 1;
        gTrigRegKind = 1;
        s->hide();
        s->show();
        QCOMPARE(gTrigRegKind, 0);
        QCOMPARE(s->Text2.value(5)->text(), QString("800"));
        QVERIFY(s->PLC.value(1)->isChecked());
    }

    void theProgramControllerOption()
    {
        showScreen();
        s->Option1.value(0)->click();
        QVERIFY(env.data->bProConSet);
        s->Option1.value(1)->click();
        QVERIFY(!env.data->bProConSet);
    }

    void theCountIsKeptToWhatExists_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tableEnd");
        QTest::newRow("zero") << "0" << "1" << "222";
        QTest::newRow("no number") << "abc" << "1" << "222";
        QTest::newRow("two") << "2" << "2" << "225";
        QTest::newRow("above 31") << "45" << "31" << "312";
    }
    void theCountIsKeptToWhatExists()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, tableEnd);
        showScreen();
        typeField(s->Text1, typed);
        QCOMPARE(s->Text1->text(), shown);
        QCOMPARE(s->DecriptionData.value(15)->text(), tableEnd);
        QCOMPARE(env.data->mDummyDeviceCount, shown.toInt());
        // Only a key stores the count.
        QCOMPARE(env.data->DeviceCount(), QString("1"));
    }

    void loweringTheCountOffersToClearTheLists()
    {
        env.data->setDeviceCount("3");
        bindEntry(*env.data, *env.data->GetWData(1), 3);
        showScreen();
        // Raising asks nothing.
        typeField(s->Text1, "4");
        QVERIFY(env.dialogs.messages.isEmpty());
        env.data->setDeviceCount("4");
        env.dialogs.messageAnswer = 7;
        typeField(s->Text1, "2");
        QCOMPARE(env.messageTexts(), QStringList({"ReturnPageInfoMessage"}));
        QCOMPARE(s->Text1->text(), QString("4"));
        QCOMPARE(env.data->UseWCount(), 1);
        env.dialogs.messageAnswer = 6;
        typeField(s->Text1, "2");
        QCOMPARE(s->Text1->text(), QString("2"));
        QCOMPARE(env.data->UseWCount(), 0);
        // Empty lists: lowering asks nothing.
        env.dialogs.messages.clear();
        env.data->setDeviceCount("2");
        typeField(s->Text1, "1");
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void keysStoreTheCountAndWhatWasTyped()
    {
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->Text1->setFocus();
        s->Text1->selectAll();
        QTest::keyClicks(s->Text1, "45");
        QTest::keyClick(s->Text1, Qt::Key_F7);
        QCOMPARE(env.data->DeviceCount(), QString("31"));
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), 7);
        QVERIFY(!s->Command1.value(7)->isEnabled());
        // F7 is off until the next showing; F6 still works and stores.
        s->hide();
        s->show();
        QVERIFY(s->Command1.value(7)->isEnabled());
        s->Text2.value(5)->setFocus();
        s->Text2.value(5)->selectAll();
        QTest::keyClicks(s->Text2.value(5), "900");
        QTest::keyClick(s->Text2.value(5), Qt::Key_F6);
        QCOMPARE(env.data->mlCompCode, 900);
        QCOMPARE(next.last().first().toInt(), 6);
        QVERIFY(!s->Command1.value(7)->isEnabled());
    }
};

QTEST_MAIN(tst_uscStep2S)
#include "tst_uscStep2S.moc"
