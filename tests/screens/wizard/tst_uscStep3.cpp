// The per-instrument settings over the fixture library: tabs, the cascade
// and what it stores, the register column, the placement field and
// buttons, the copy and the overlap question before next.
#include "FixtureLibrary.h"
#include "GridInput.h"

#include "model/DeviceMode.h"
#include "model/UserPrompt.h"
#include "screens/wizard/frmCopy.h"
#include "platform/Twips.h"
#include "screens/wizard/uscStep3.h"
#include "shell/contract/SpreadGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>

using namespace wizardtest;

namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;


// Answers the copy dialog when it shows: source, destinations, then copy.
void answerCopy(const QString &src, const QString &dst)
{
    QTimer::singleShot(0, [src, dst] {
        auto *d = qobject_cast<frmCopy *>(QApplication::activeModalWidget());
        if (!d) {
            answerCopy(src, dst);
            return;
        }
        d->Text1.value(0)->setText(src);
        d->Text1.value(1)->setText(dst);
        if (d->Command1.value(0)->isEnabled())
            d->Command1.value(0)->click();
        else
            d->Command1.value(1)->click();
    });
}

} // namespace

class tst_uscStep3 : public QObject
{
    Q_OBJECT
    Env env;

    uscStep3 *showWith(qint32 count, const QList<qint32> &placements = {})
    {
        env.data->setDeviceCount(QString::number(count));
        for (int i = 0; i < placements.size(); ++i)
            env.data->GetDeviceData(i + 1)->mlDReg = placements.at(i);
        return env.show(new uscStep3);
    }
    QLineEdit *placement(uscStep3 *s) { return s->Text2.value(2); }
    void typePlacement(uscStep3 *s, const QString &text, bool commit = true)
    {
        placement(s)->setFocus();
        placement(s)->selectAll();
        if (text.isEmpty())
            QTest::keyClick(placement(s), Qt::Key_Delete);
        else
            QTest::keyClicks(placement(s), text);
        if (commit)
            QTest::keyClick(placement(s), Qt::Key_Return);
    }

private slots:
    void init() { QVERIFY(setUpWithFixture(env)); }
    void cleanup() { env.tearDown(); }

    void showingShowsInstrumentOne()
    {
        auto *s = showWith(2);
        QCOMPARE(s->TabStrip1->count(), 2);
        const QString device = gLib().tranStr("Device");
        QCOMPARE(s->TabStrip1->tabText(0), device + "01");
        QCOMPARE(s->TabStrip1->tabText(1), device + "02");
        QCOMPARE(s->TabStrip1->tabData(1).toString(), QString("Dev1"));
        QCOMPARE(s->TabStrip1->currentIndex(), 0);
        QCOMPARE(s->Combo1.value(2)->currentText(), QString("01_CatA"));
        QCOMPARE(s->Combo1.value(0)->currentText(), QString("01_MA"));
        QCOMPARE(s->Combo1.value(1)->currentText(), QString("T1"));
        QVERIFY(s->Combo1.value(1)->isEnabled());
        QCOMPARE(placement(s)->text(), QString("600"));
        QCOMPARE(s->Text2.value(1)->text(), QString("5"));
        QCOMPARE(s->Text1.value(2)->text(), env.data->GetDTitle() + gLib().tranStr("LocationAddress"));
        QStringList d600;
        for (int a = 600; a <= 610; ++a)
            d600 << "D" + QString::number(a);
        QCOMPARE(column(s->vaDevData, 4), d600);
        QCOMPARE(s->vaDevData->text(3, 1), QString::fromUtf8("－"));
        QCOMPARE(s->vaDevData->text(3, 2), QString("30101"));
        QVERIFY(s->Command1.value(7)->isEnabled());
    }

    // "再計算" stands at the panel's right edge (100 twips inside it), the
    // three fields reach to 100 twips before it, the three lists to the
    // panel's width: at the designed size and wider.
    void theRecalculateButtonStandsAtTheRightEdge()
    {
        uscStep3 *s = showWith(1);
        for (const int width : {1000, 1400}) {
            env.host->resize(width + 20, 560);
            s->resize(width, 540);
            QTest::qWait(20);
            const QRect panel = s->Picture1->rect();
            const QRect button = s->Command4->geometry();
            QVERIFY2(qAbs(panel.right() - button.right() - Twips::toPixels(100)) <= 1,
                     qPrintable(QString("button right %1, panel right %2").arg(button.right()).arg(panel.right())));
            for (int i = 0; i < 3; ++i) {
                const QRect field = s->Text2.value(i)->geometry();
                QVERIFY2(qAbs(button.left() - field.right() - 1 - Twips::toPixels(100)) <= 1,
                         qPrintable(QString("field %1 ends at %2, button at %3").arg(i).arg(field.right()).arg(button.left())));
            }
            for (int k = 0; k < 3; ++k)
                QCOMPARE(s->Combo1.value(k)->geometry().right(), button.right());
        }
    }

    void compatibleModeHasNoTypeChoice()
    {
        QVERIFY(setUpWithFixture(env, DeviceMode::Compatible));
        auto *s = showWith(2);
        QVERIFY(!s->Combo1.value(1)->isEnabled());
        QCOMPARE(s->Combo1.value(2)->currentText(), QString("01_CatC"));
        QCOMPARE(s->Combo1.value(0)->currentText(), QString("01_C1"));
        QCOMPARE(placement(s)->text(), QString("500"));
    }

    void registerColumn_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("bits pack into registers")
            << 0 << 1 << 0 << QStringList{"D600", "D601.0", "D601.1", "D601.2", "D602.0", "D603"};
        QTest::newRow("nine bits run into the next register")
            << 1 << 0 << 0
            << QStringList{"D600",   "D601.0", "D601.1", "D601.2", "D601.3",
                           "D601.4", "D601.5", "D601.6", "D601.7", "D602.0"};
        QTest::newRow("W registers in hexadecimal")
            << 0 << 1 << 1 << QStringList{"W258", "W259.0", "W259.1", "W259.2", "W25A.0", "W25B"};
    }
    void registerColumn()
    {
        QFETCH(int, category);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        gDataRegKind = kind;
        auto *s = showWith(1);
        if (category != 0)
            pick(s->Combo1.value(2), category);
        if (type != 0)
            pick(s->Combo1.value(1), type);
        QCOMPARE(column(s->vaDevData, 4), expected);
        // The status row is the placement itself.
        QCOMPARE(s->vaDevData->text(4, 1), expected.first());
    }

    void aTabChosenByMouseOrKeyboardShowsItsInstrument()
    {
        auto *s = showWith(3, {600, 700, 800});
        QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(1).center());
        QCOMPARE(s->shownDevice(), 2);
        QCOMPARE(placement(s)->text(), QString("700"));
        s->TabStrip1->setFocus();
        QTest::keyClick(s->TabStrip1, Qt::Key_Right);
        QCOMPARE(s->TabStrip1->currentIndex(), 2);
        QCOMPARE(s->shownDevice(), 3);
        QCOMPARE(placement(s)->text(), QString("800"));
    }

    void theCascadeKeepsPositionsAndStoresOnlyWhatItShows()
    {
        auto *s = showWith(2);
        clsDeviceData *slot = env.data->GetDeviceData(1);
        pick(s->Combo1.value(0), 1);
        QCOMPARE(slot->DeviceName, QString("02_MB"));
        QCOMPARE(s->Text2.value(1)->text(), QString("2"));
        // The same category again keeps the model.
        pick(s->Combo1.value(2), 0);
        QCOMPARE(slot->DeviceIndex(), QString("1"));
        QCOMPARE(s->Combo1.value(0)->currentText(), QString("02_MB"));
        // The shorter category falls back to what its lists have.
        pick(s->Combo1.value(2), 1);
        QCOMPARE(slot->CategoryName, QString("02_CatB"));
        QCOMPARE(slot->DeviceIndex(), QString("0"));
        QCOMPARE(s->Combo1.value(0)->currentText(), QString("01_MC"));
        QCOMPARE(slot->TypeName, QString("M1"));

        // A remembered type the new model lacks leaves a valid one stored,
        // also after the tab is left.
        pick(s->Combo1.value(2), 0);
        pick(s->Combo1.value(0), 0);
        pick(s->Combo1.value(1), 1);
        QCOMPARE(slot->TypeName, QString("T2"));
        QCOMPARE(s->Text2.value(1)->text(), QString("3"));
        pick(s->Combo1.value(0), 1);
        QCOMPARE(slot->TypeIndex(), QString("0"));
        QCOMPARE(slot->TypeName, QString("S1"));
        s->TabStrip1_Click(1);
        s->TabStrip1_Click(0);
        QCOMPARE(slot->FolderIndex(), QString("0"));
        QCOMPARE(slot->DeviceIndex(), QString("1"));
        QCOMPARE(slot->TypeIndex(), QString("0"));
        QCOMPARE(s->Combo1.value(1)->currentText(), QString("S1"));
    }

    void thePlacementFieldStoresAsTypedAndShowsTheStoredValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a number") << "605" << "605";
        QTest::newRow("above 32000") << "40000" << "32000";
        QTest::newRow("no number") << "abc" << "600";
        QTest::newRow("emptied") << "" << "600";
    }
    void thePlacementFieldStoresAsTypedAndShowsTheStoredValue()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto *s = showWith(2);
        typePlacement(s, typed, false);
        // While typing the field is the user's.
        QCOMPARE(placement(s)->text(), typed);
        QCOMPARE(env.data->GetDeviceData(1)->lDReg(), shown);
        QCOMPARE(s->vaDevData->text(4, 1), "D" + shown);
        QTest::keyClick(placement(s), Qt::Key_Return);
        QCOMPARE(placement(s)->text(), shown);
        // Committed by leaving to another tab as well.
        typePlacement(s, "650", false);
        s->TabStrip1_Click(1);
        QCOMPARE(env.data->GetDeviceData(1)->mlDReg, 650);
        s->TabStrip1_Click(0);
        QCOMPARE(placement(s)->text(), QString("650"));
    }

    void placementAfterThePreviousInstrument()
    {
        auto *s = showWith(2);
        s->Command4->click();
        QCOMPARE(placement(s)->text(), QString("600"));
        s->TabStrip1_Click(1);
        s->Command4->click();
        QCOMPARE(placement(s)->text(), QString("611"));
        QCOMPARE(env.data->GetDeviceData(2)->mlDReg, 611);
        QCOMPARE(s->vaDevData->text(4, 1), QString("D611"));
    }

    // In Compatible mode the placement after the previous instrument is one
    // register closer than the placement of all instruments, and neither is
    // an overlap.
    void compatiblePlacements_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");
        QTest::newRow("after the previous one") << false << "519";
        QTest::newRow("all instruments") << true << "520";
    }
    void compatiblePlacements()
    {
        QFETCH(bool, all);
        QFETCH(QString, expected);
        QVERIFY(setUpWithFixture(env, DeviceMode::Compatible));
        auto *s = showWith(2, {500, 700});
        s->TabStrip1_Click(1);
        (all ? s->Command2 : s->Command4)->click();
        QCOMPARE(placement(s)->text(), expected);
        QCOMPARE(env.data->GetDeviceData(2)->lDReg(), expected);
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->pressFunctionKey(7);
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(next.count(), 1);
    }

    void nextAsksOnceForTheFirstOverlap_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No stays") << kNo;
        QTest::newRow("Yes goes on") << kYes;
    }
    void nextAsksOnceForTheFirstOverlap()
    {
        QFETCH(int, answer);
        // 2 and 3 overlap; 1 and 2 only touch.
        auto *s = showWith(3, {600, 611, 615});
        env.dialogs.messageAnswer = answer;
        QSignalSpy next(s, &StepScreen::ToNextPage);
        QTest::keyClick(s->TabStrip1, Qt::Key_F7);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().first, gLib().tranStr("Areyousuretheaddressisaduplicate"));
        QCOMPARE(env.dialogs.messages.first().second, gLib().tranStr("AddressCheck"));
        QCOMPARE(env.dialogs.messageButtons, 52);
        if (answer == kNo) {
            QCOMPARE(next.count(), 0);
            QCOMPARE(s->TabStrip1->currentIndex(), 2);
            QCOMPARE(s->shownDevice(), 3);
            QCOMPARE(QApplication::focusWidget(), placement(s));
            QVERIFY(s->Command1.value(7)->isEnabled());
        } else {
            QCOMPARE(next.count(), 1);
            QCOMPARE(next.first().first().toInt(), 7);
            QCOMPARE(env.data->GetDeviceData(3)->mlDReg, 615);
        }
    }

    void blocksThatOnlyTouchAreNoOverlap()
    {
        auto *s = showWith(3, {600, 611, 622});
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->pressFunctionKey(7);
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(next.count(), 1);
        // Everything was stored; the last tab stays chosen.
        QCOMPARE(s->TabStrip1->currentIndex(), 2);
        QVERIFY(!s->Command1.value(7)->isEnabled());
    }

    void backAndExitDoNotAskButStore_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("back") << 6;
        QTest::newRow("exit") << 10;
    }
    void backAndExitDoNotAskButStore()
    {
        QFETCH(int, key);
        auto *s = showWith(2, {600, 605});
        QSignalSpy next(s, &StepScreen::ToNextPage);
        typePlacement(s, "590", false);
        s->pressFunctionKey(key);
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), key);
        QCOMPARE(env.data->GetDeviceData(1)->mlDReg, 590);
    }

    void copyChangesOnlyTheDestinations()
    {
        auto *s = showWith(4, {600, 700, 800, 900});
        s->TabStrip1_Click(1);
        pick(s->Combo1.value(0), 1);
        answerCopy("2", "1-3");
        s->Command3->click();
        for (int i : {1, 2, 3}) {
            clsDeviceData *slot = env.data->GetDeviceData(i);
            QCOMPARE(slot->DeviceName, QString("02_MB"));
            QCOMPARE(slot->TypeName, QString("S1"));
            QCOMPARE(slot->mlDReg, 700);
        }
        QCOMPARE(env.data->GetDeviceData(4)->DeviceName, QString("01_MA"));
        QCOMPARE(env.data->GetDeviceData(4)->mlDReg, 900);
        QCOMPARE(s->shownDevice(), 2);
    }

    // In Simple R/W mode the lists name instruments: a copy asks first, and
    // No copies nothing (the dialog does not even open).
    void copyAsksBeforeItDropsTheSimpleLists_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void copyAsksBeforeItDropsTheSimpleLists()
    {
        QFETCH(bool, yes);
        QVERIFY(setUpWithFixture(env, DeviceMode::SimpleRW));
        struct Answer : UserPrompt {
            bool yes = false;
            int asked = 0;
            bool askYesNo(const QString &, const QString &) override { return ++asked, yes; }
        } prompt;
        prompt.yes = yes;
        env.data->setUserPrompt(&prompt);
        env.data->GetWData(1)->DevNo = 1;
        auto *s = showWith(2, {600, 700});
        if (yes)
            answerCopy("1", "2");
        s->Command3->click();
        QCOMPARE(prompt.asked, 1);
        QCOMPARE(env.data->GetDeviceData(2)->mlDReg, yes ? 600 : 700);
        QCOMPARE(env.data->UseWCount(), yes ? 0 : 1);
        env.data->setUserPrompt(nullptr);
    }

    // The placement of all instruments also places the Simple R/W lists
    // after the last block.
    void placementOfAllInSimpleMode()
    {
        QVERIFY(setUpWithFixture(env, DeviceMode::SimpleRW));
        auto *s = showWith(2, {600, 900});
        s->TabStrip1_Click(1);
        pick(s->Combo1.value(1), 1);
        s->Command2->click();
        QCOMPARE(placement(s)->text(), QString("611"));
        QCOMPARE(env.data->WStartAdr(), QString("615"));
        QCOMPARE(env.data->RStartAdr(), QString("815"));
        QCOMPARE(s->vaDevData->text(4, 6), QString("D614"));
    }

    void copyRefusesASourceOutsideTheInstruments_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("0") << "0";
        QTest::newRow("40") << "40";
        QTest::newRow("x") << "x";
        QTest::newRow("above the count") << "3";
    }
    void copyRefusesASourceOutsideTheInstruments()
    {
        QFETCH(QString, source);
        auto *s = showWith(2, {600, 700});
        s->TabStrip1_Click(1);
        pick(s->Combo1.value(0), 1);
        answerCopy(source, "1-31");
        s->Command3->click();
        QCOMPARE(env.data->GetDeviceData(1)->DeviceName, QString("01_MA"));
        QCOMPARE(env.data->GetDeviceData(1)->mlDReg, 600);
        QCOMPARE(env.data->GetDeviceData(2)->DeviceName, QString("02_MB"));
        QCOMPARE(env.data->GetDeviceData(2)->mlDReg, 700);
        // Slots beyond the count are not written either.
        QCOMPARE(env.data->GetDeviceData(3)->mlDReg, 600);
    }
};

QTEST_MAIN(tst_uscStep3)
#include "tst_uscStep3.moc"
