// The common settings of Normal and Compatible mode: what each entry
// stores and shows, the register map that follows it, the device count and
// its limits, the makers and kinds, the Compatible layout, and that showing
// the screen writes nothing.
#include "WizardFixture.h"

#include "model/DeviceMode.h"
#include "screens/wizard/uscStep2.h"
#include "shell/contract/DialogPrompt.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

using namespace wizardtest;

namespace {

// How a test leaves a field after typing.
enum Commit { Enter, FocusMove, KeyF7 };

} // namespace

Q_DECLARE_METATYPE(Commit)

class tst_uscStep2 : public QObject
{
    Q_OBJECT

    Env env;
    uscStep2 *s = nullptr;

    void showScreen() { s = env.show(new uscStep2); }

    // Replaces the field's text as a user does (the focus selects it all)
    // and leaves it as `how` says.
    void type(QLineEdit *field, const QString &text, Commit how)
    {
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        field->selectAll();
        QTest::keyClicks(field, text);
        switch (how) {
        case Enter:
            QTest::keyClick(field, Qt::Key_Return);
            break;
        case FocusMove:
            (field == s->Text1 ? s->Text2.value(3) : s->Text1)->setFocus();
            break;
        case KeyF7:
            QTest::keyClick(field, Qt::Key_F7);
            break;
        }
    }

    QStringList mapTexts() const
    {
        QStringList out;
        for (int i : {0, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 16, 14, 15, 7})
            out << s->DecriptionData.value(i)->text();
        return out;
    }

private slots:
    void init() { QVERIFY(env.setUp()); }
    void cleanup() { env.tearDown(); }

    void identity()
    {
        uscStep2 screen;
        QCOMPARE(screen.StepNo(), 2);
        QCOMPARE(screen.StepName(), QString("NormalCommonSettingScr"));
        QCOMPARE(screen.control("Text2", 3), screen.Text2.value(3));
        QCOMPARE(screen.Text2.value(3)->objectName(), QString("Text2"));
        QCOMPARE(screen.control("DecriptionData", 16), screen.DecriptionData.value(16));
        QCOMPARE(screen.control("Hyphen", 7), screen.Hyphen.value(7));
        QCOMPARE(screen.control("Descriptionlbl", 10), screen.Descriptionlbl.value(10));
        QCOMPARE(screen.control("DescriptionReglbl", 8), screen.DescriptionReglbl.value(8));
        for (const char *name : {"Frame1", "Frame2", "fTrig", "fData", "fAll", "FrameProCon", "Text1", "UpDown1",
                                 "Label1", "Logo"})
            QVERIFY2(screen.control(name), name);
        for (int k : {6, 7, 10})
            QCOMPARE(screen.functionKeyButton(k), screen.Command1.value(k));
    }

    void theRegisterMapOfTheDefaults()
    {
        showScreen();
        QCOMPARE(s->Text2.value(3)->text(), QString("100"));
        QCOMPARE(s->Text2.value(0)->text(), QString("200"));
        QCOMPARE(s->Text2.value(1)->text(), QString("400"));
        QCOMPARE(s->Text2.value(2)->text(), QString("500"));
        // Status area, trigger words in pairs, then the two tables.
        QCOMPARE(mapTexts(), (QStringList{"101", "102", "201", "202", "203", "204", "205", "206", "207", "210", "211",
                                          "212", "213", "220", "222", "320", "322"}));
        QCOMPARE(s->Text1->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), s->Text1);
        QVERIFY(s->Command1.value(7)->isEnabled());
        QCOMPARE(s->Label2.value(8)->text(), QString("*OccuDataStartAddress"));
        QCOMPARE(s->Label2.value(1)->text(), QString("@TriggerStartAddress"));
        QCOMPARE(s->Label2.value(3)->text(), QString("*WriteDataStartAdrCap"));
        QCOMPARE(s->Label2.value(5)->text(), QString("*ReadDataStartAdrCap"));
        QVERIFY(s->FrameProCon->isVisible());
        QVERIFY(s->Frame2->isVisible());
        QVERIFY(!s->fAll->isVisible());
    }

    void anEntryStoresAndShows_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<int>("trigKind");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Commit>("how");
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("mapField"); // a DecriptionData that follows, -1 none
        QTest::addColumn<QString>("mapText");
        const qint32 N = DeviceMode::Normal, C = DeviceMode::Compatible;
        QTest::newRow("occupation 150") << N << 0 << 3 << "150" << Enter << 150 << "150" << 0 << "151";
        QTest::newRow("occupation abc keeps") << N << 0 << 3 << "abc" << FocusMove << 100 << "100" << 1 << "102";
        QTest::newRow("occupation 40000") << N << 0 << 3 << "40000" << Enter << 32000 << "32000" << 1 << "32002";
        QTest::newRow("occupation -5") << N << 0 << 3 << "-5" << FocusMove << 0 << "0" << 0 << "1";
        QTest::newRow("trigger 300") << N << 0 << 0 << "300" << Enter << 300 << "300" << 14 << "322";
        QTest::newRow("trigger W 1a0") << N << 1 << 0 << "1a0" << Enter << 416 << "1A0" << 8 << "1A1";
        QTest::newRow("trigger W FFFF") << N << 1 << 0 << "FFFF" << FocusMove << 32000 << "7D00" << 8 << "7D01";
        QTest::newRow("trigger W zz keeps") << N << 1 << 0 << "zz" << Enter << 200 << "C8" << 16 << "DC";
        QTest::newRow("write data 450") << N << 0 << 1 << "450" << Enter << 450 << "450" << -1 << "";
        QTest::newRow("read data 40000") << N << 0 << 2 << "40000" << FocusMove << 32000 << "32000" << -1 << "";
        QTest::newRow("F7 right after typing") << N << 0 << 1 << "4321" << KeyF7 << 4321 << "4321" << -1 << "";
        QTest::newRow("Compatible write trigger W 3e8") << C << 1 << 1 << "3e8" << Enter << 1000 << "3E8" << -1 << "";
        QTest::newRow("Compatible write data -5") << C << 1 << 2 << "-5" << FocusMove << 0 << "0" << -1 << "";
        QTest::newRow("Compatible occupation F7") << C << 0 << 3 << "495" << KeyF7 << 495 << "495" << -1 << "";
    }
    void anEntryStoresAndShows()
    {
        QFETCH(qint32, mode);
        QFETCH(int, trigKind);
        QFETCH(int, field);
        QFETCH(QString, entry);
        QFETCH(Commit, how);
        QFETCH(qint32, stored);
        QFETCH(QString, shown);
        QFETCH(int, mapField);
        QFETCH(QString, mapText);
        env.data->setDeviceMode(mode);
        env.data->ClearData();
        gTrigRegKind = trigKind;
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        type(s->Text2.value(field), entry, how);
        const bool compatible = mode == DeviceMode::Compatible;
        const qint32 members[] = {env.data->mTriggerAdr, compatible ? env.data->mlWriteTrigAdr : env.data->mWDataAdr,
                                  compatible ? env.data->mlWriteDataAdr : env.data->mRDataAdr,
                                  env.data->mOccuTriggerAdr};
        QCOMPARE(members[field], stored);
        QCOMPARE(s->Text2.value(field)->text(), shown);
        if (mapField >= 0)
            QCOMPARE(s->DecriptionData.value(mapField)->text(), mapText);
        QCOMPARE(next.count(), how == KeyF7 ? 1 : 0);
    }

    void theTriggerKindShowsHexadecimal()
    {
        gTrigRegKind = 1;
        showScreen();
        QCOMPARE(s->Text2.value(0)->text(), QString("C8"));
        QCOMPARE(s->DecriptionData.value(16)->text(), QString("DC"));
        QCOMPARE(s->Label2.value(2)->text(), QString("W"));
        QCOMPARE(s->DescriptionReglbl.value(8)->text(), QString("W"));
        QCOMPARE(s->Label2.value(7)->text(), QString("D"));
        // Choosing D shows the same numbers in decimal; nothing stored moves.
        s->oTrig.value(0)->click();
        QCOMPARE(gTrigRegKind, 0);
        QCOMPARE(s->Text2.value(0)->text(), QString("200"));
        QCOMPARE(env.data->mTriggerAdr, 200);
        s->oData.value(1)->click();
        QCOMPARE(s->Text2.value(3)->text(), QString("64"));
        QCOMPARE(s->Label2.value(7)->text(), QString("W"));
        QCOMPARE(env.data->mOccuTriggerAdr, 100);
    }

    void theDeviceCount_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Commit>("how");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("writeEnd");
        QTest::addColumn<QString>("readEnd");
        QTest::newRow("2") << "2" << FocusMove << "2" << "225" << "325";
        QTest::newRow("45") << "45" << FocusMove << "31" << "312" << "412";
        QTest::newRow("0") << "0" << Enter << "1" << "222" << "322";
        QTest::newRow("abc") << "abc" << FocusMove << "1" << "222" << "322";
        QTest::newRow("31") << "31" << Enter << "31" << "312" << "412";
    }
    void theDeviceCount()
    {
        QFETCH(QString, entry);
        QFETCH(Commit, how);
        QFETCH(QString, shown);
        QFETCH(QString, writeEnd);
        QFETCH(QString, readEnd);
        showScreen();
        type(s->Text1, entry, how);
        QCOMPARE(s->Text1->text(), shown);
        QCOMPARE(s->UpDown1->value(), shown.toInt());
        QCOMPARE(env.data->mDummyDeviceCount, shown.toInt());
        QCOMPARE(s->DecriptionData.value(14)->text(), writeEnd);
        QCOMPARE(s->DecriptionData.value(7)->text(), readEnd);
        // The count itself waits for a key.
        QCOMPARE(env.data->DeviceCount(), QString("1"));
        QVERIFY(env.dialogs.messages.isEmpty());
    }

    void aKeyStoresTheCountKeptToWhatExists_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("F7 after 45") << "45" << 7 << "31";
        QTest::newRow("F7 after abc") << "abc" << 7 << "1";
        QTest::newRow("F7 after 0") << "0" << 7 << "1";
        QTest::newRow("F6 after 5") << "5" << 6 << "5";
        QTest::newRow("F10 after 12") << "12" << 10 << "12";
    }
    void aKeyStoresTheCountKeptToWhatExists()
    {
        QFETCH(QString, entry);
        QFETCH(int, key);
        QFETCH(QString, stored);
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->Text1->setFocus();
        s->Text1->selectAll();
        QTest::keyClicks(s->Text1, entry);
        QTest::keyClick(s->Text1, Qt::Key(Qt::Key_F1 + key - 1));
        QCOMPARE(env.data->DeviceCount(), stored);
        QCOMPARE(env.data->mDummyDeviceCount, stored.toInt());
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), key);
        QVERIFY(!s->Command1.value(7)->isEnabled());
        // Stored without a key, past the limits, it would be clamped too.
        s->Text1->setText("99");
        s->Command1_Click(6);
        QCOMPARE(env.data->DeviceCount(), QString("31"));
    }

    void loweringTheCountWithListEntriesAsks_data()
    {
        QTest::addColumn<bool>("withPrompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("entries");
        QTest::newRow("Yes clears the lists") << true << 6 << "2" << 0;
        QTest::newRow("No keeps the old count") << true << 7 << "3" << 1;
        QTest::newRow("nobody to ask keeps the old count") << false << 0 << "3" << 1;
    }
    void loweringTheCountWithListEntriesAsks()
    {
        QFETCH(bool, withPrompt);
        QFETCH(int, answer);
        QFETCH(QString, count);
        QFETCH(int, entries);
        DialogPrompt prompt;
        if (withPrompt)
            env.data->setUserPrompt(&prompt);
        env.data->setDeviceCount("3");
        env.data->GetWData(1)->DevNo = 1;
        env.dialogs.messageAnswer = answer;
        showScreen();
        type(s->Text1, "2", FocusMove);
        QCOMPARE(s->Text1->text(), count);
        QCOMPARE(env.data->mDummyDeviceCount, count.toInt());
        QCOMPARE(env.data->UseWCount(), entries);
        QCOMPARE(env.dialogs.messages.size(), withPrompt ? 1 : 0);
        if (withPrompt)
            QCOMPARE(env.dialogs.messagePrompt, QString("ReturnPageInfoMessage"));
        env.data->setUserPrompt(nullptr);
    }

    void raisingTheCountAsksNothing()
    {
        DialogPrompt prompt;
        env.data->setUserPrompt(&prompt);
        env.data->setDeviceCount("3");
        env.data->GetWData(1)->DevNo = 1;
        showScreen();
        type(s->Text1, "4", FocusMove);
        QCOMPARE(env.data->mDummyDeviceCount, 4);
        // Lower with empty lists: nothing asked either.
        env.data->GetWData(1)->DevNo = 0;
        type(s->Text1, "1", FocusMove);
        QCOMPARE(env.data->mDummyDeviceCount, 1);
        QVERIFY(env.dialogs.messages.isEmpty());
        env.data->setUserPrompt(nullptr);
    }

    void theArrowsAndTheTypedCount()
    {
        showScreen();
        s->UpDown1->setValue(5);
        QCOMPARE(s->Text1->text(), QString("5"));
        QCOMPARE(env.data->mDummyDeviceCount, 5);
        QCOMPARE(s->DecriptionData.value(14)->text(), QString("234"));
        // Typing moves the arrows' value, quietly: the working count waits
        // for the field to be left.
        s->Text1->setFocus();
        s->Text1->selectAll();
        QTest::keyClicks(s->Text1, "7");
        QCOMPARE(s->UpDown1->value(), 7);
        QCOMPARE(env.data->mDummyDeviceCount, 5);
        QTest::keyClicks(s->Text1, "7");
        QCOMPARE(s->UpDown1->value(), 7);
    }

    void theMakers()
    {
        gTrigRegKind = 1;
        gDataRegKind = 1;
        showScreen();
        s->Option1.value(1)->click();
        QCOMPARE(env.data->PLC, 1);
        QVERIFY(!s->Frame2->isVisible());
        QCOMPARE(gTrigRegKind, 0);
        QCOMPARE(gDataRegKind, 0);
        QCOMPARE(s->Label2.value(8)->text(), QString(" OccuDataStartAddress"));
        QCOMPARE(s->Label2.value(1)->text(), QString(" TriggerStartAddress"));
        for (int i : {2, 4, 6, 7})
            QCOMPARE(s->Label2.value(i)->text(), QString("D"));
        for (int i = 0; i <= 8; ++i)
            QCOMPARE(s->DescriptionReglbl.value(i)->text(), QString("D"));
        s->Option1.value(2)->click();
        QCOMPARE(env.data->PLC, 2);
        // Back to Mitsubishi: both kinds become the data kind.
        gDataRegKind = 1;
        s->Option1.value(0)->click();
        QCOMPARE(env.data->PLC, 0);
        QVERIFY(s->Frame2->isVisible());
        QCOMPARE(gTrigRegKind, 1);
        QCOMPARE(gDataRegKind, 1);
        QVERIFY(s->oAll.value(1)->isChecked());
        QCOMPARE(s->Text2.value(0)->text(), QString("C8"));
        QCOMPARE(s->Label2.value(8)->text(), QString("*OccuDataStartAddress"));
    }

    void theProgramControllerOption()
    {
        showScreen();
        QVERIFY(s->Option2.value(0)->isChecked());
        s->Option2.value(1)->click();
        QVERIFY(!env.data->bProConSet);
        s->Option2.value(0)->click();
        QVERIFY(env.data->bProConSet);
    }

    void compatibleMode()
    {
        env.data->setDeviceMode(DeviceMode::Compatible);
        env.data->ClearData();
        gTrigRegKind = 1;
        showScreen();
        QVERIFY(!s->Text2.value(0)->isVisible());
        QVERIFY(!s->Label2.value(1)->isVisible());
        QVERIFY(!s->Label2.value(2)->isVisible());
        QVERIFY(!s->FrameProCon->isVisible());
        for (int i = 0; i <= 16; ++i)
            QVERIFY(!s->DecriptionData.value(i)->isVisible());
        for (int i = 0; i <= 10; ++i)
            QVERIFY(!s->Descriptionlbl.value(i)->isVisible());
        for (int i = 0; i <= 7; ++i)
            QVERIFY(!s->Hyphen.value(i)->isVisible());
        QVERIFY(s->Text2.value(1)->isVisible());
        QVERIFY(s->Text2.value(2)->isVisible());
        QVERIFY(s->Text2.value(3)->isVisible());
        QVERIFY(s->Text1->isVisible());
        QVERIFY(s->Frame1->isVisible());
        QVERIFY(s->Frame2->isVisible());
        QCOMPARE(s->Label2.value(3)->text(), QString("@WriteTriggerAdrCap"));
        QCOMPARE(s->Label2.value(5)->text(), QString("*WriteDataAdrCap"));
        QCOMPARE(s->Label2.value(4)->text(), QString("W"));
        QCOMPARE(s->Text2.value(1)->text(), QString("C8"));
        QCOMPARE(s->Text2.value(2)->text(), QString("400"));
        QCOMPARE(s->Text2.value(3)->text(), QString("490"));
    }

    void showingTheScreenWritesNothing()
    {
        // A loaded Mitsubishi configuration whose kinds differ, shown after
        // another maker was chosen here.
        showScreen();
        s->Option1.value(1)->click();
        s->hide();
        env.data->PLC = 0;
        gTrigRegKind = 1;
        gDataRegKind = 0;
        env.data->mTriggerAdr = 3000;
        env.data->bProConSet = false;
        env.data->setDeviceCount("4");
        s->show();
        QCOMPARE(gTrigRegKind, 1);
        QCOMPARE(gDataRegKind, 0);
        QCOMPARE(env.data->PLC, 0);
        QCOMPARE(env.data->mTriggerAdr, 3000);
        QVERIFY(!env.data->bProConSet);
        QVERIFY(s->Frame2->isVisible());
        QVERIFY(s->oTrig.value(1)->isChecked());
        QVERIFY(s->oData.value(0)->isChecked());
        QVERIFY(s->Option1.value(0)->isChecked());
        QVERIFY(s->Option2.value(1)->isChecked());
        QCOMPARE(s->Text2.value(0)->text(), QString("BB8"));
        QCOMPARE(s->Text1->text(), QString("4"));
        QCOMPARE(s->DecriptionData.value(14)->text(), QString("BD7"));
        QCOMPARE(env.data->DeviceCount(), QString("4"));
    }
};

QTEST_MAIN(tst_uscStep2)
#include "tst_uscStep2.moc"
