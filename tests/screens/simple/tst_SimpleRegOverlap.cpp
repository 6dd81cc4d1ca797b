// The register overlap test of Simple R/W mode: instrument blocks, the two
// list areas and the lists against each other, as closed ranges of the
// registers really used; and what the confirmation screen does with a hit.
#include "SimpleFixture.h"

#include "screens/simple/SimpleRegOverlap.h"
#include "screens/simple/uscStep4S.h"
#include "shell/contract/SpreadGrid.h"

#include <QTabBar>

using namespace simpletest;
using G = SimpleRegOverlap::Grid;

class tst_SimpleRegOverlap : public QObject
{
    Q_OBJECT

    Env env;

    // The first instrument type's data registers: its block is
    // [placement, placement + N].
    qint32 N = 0;

    void place(qint32 count, std::initializer_list<qint32> placements)
    {
        env.data->setDeviceCount(QString::number(count));
        qint32 i = 1;
        for (qint32 p : placements)
            env.data->GetDeviceData(i++)->mlDReg = p;
    }
    // Entries 1..n of a list in use (with `skip` left unused below n).
    void fill(bool read, qint32 start, qint32 n, qint32 skip = 0)
    {
        clsCommonData &d = *env.data;
        (read ? d.mRStartAdr : d.mWStartAdr) = start;
        for (qint32 i = 1; i <= n; ++i)
            if (i != skip)
                bindEntry(d, *(read ? d.GetRData(i) : d.GetWData(i)), 1);
    }

private slots:
    void init()
    {
        QVERIFY(setUpSimple(env));
        N = env.data->GetDeviceData(1)->GetDregCount();
        QVERIFY(N > 2);
    }
    void cleanup() { env.tearDown(); }

    // Every case on a fresh configuration: instruments at 600 (block
    // 600..600+N) unless the case places them, lists far away unless it
    // fills them.
    void theOverlapTable()
    {
        struct Case {
            const char *name;
            std::function<void()> set;
            bool found;
            G grid;
            qint32 row, tab;
        };
        const qint32 end = 600 + N;
        const QList<Case> cases = {
            {"one instrument, no entries", [&] { place(1, {600}); }, false, G::None, 0, 0},
            {"instrument 2 on instrument 1's last register", [&] { place(2, {600, end}); }, true, G::Instruments, 2, 1},
            {"instrument 2 right after it", [&] { place(2, {600, end + 1}); }, false, G::None, 0, 0},
            {"instrument 2 below, reaching into it", [&] { place(2, {600, 600 - N}); }, true, G::Instruments, 2, 1},
            {"instrument 3 overlaps 1 and 2: instrument 1 finds it first",
             [&] { place(3, {600, end + 50, end - 1}); }, true, G::Instruments, 3, 1},
            {"read list running past the block's end",
             [&] { place(1, {600}); fill(true, end - 1, 3); }, true, G::List, 1, 2},
            {"read list right after the block", [&] { place(1, {600}); fill(true, end + 1, 3); }, false, G::None, 0, 0},
            {"read list inside the block, ending before its end",
             [&] { place(1, {600}); fill(true, 601, N - 2); }, true, G::List, 1, 2},
            {"read list ending on the block's end", [&] { place(1, {600}); fill(true, end - 1, 2); }, true, G::List, 1, 2},
            {"read list from the block's start", [&] { place(1, {600}); fill(true, 600, 1); }, true, G::List, 1, 2},
            {"read list ending on the block's start", [&] { place(1, {600}); fill(true, 598, 3); }, true, G::List, 1, 2},
            {"read list ending just below the block", [&] { place(1, {600}); fill(true, 597, 3); }, false, G::None, 0, 0},
            {"unused entries below the last used one count",
             [&] { place(1, {600}); fill(true, 596, 5, 4); env.data->GetRData(1)->DevNo = 0; }, true, G::List, 1, 2},
            {"empty read list starting inside the block", [&] { place(1, {600}); env.data->mRStartAdr = 602; }, false,
             G::None, 0, 0},
            {"empty write list starting inside the block", [&] { place(1, {600}); env.data->mWStartAdr = 601; },
             false, G::None, 0, 0},
            {"write list inside the block", [&] { place(1, {600}); fill(false, 601, 1); }, true, G::List, 1, 3},
            {"read before write for the same instrument",
             [&] { place(1, {600}); fill(false, 601, 1); fill(true, 602, 1); }, true, G::List, 1, 2},
            {"write 1000 x 5, empty read list at 1004",
             [&] { place(1, {100}); fill(false, 1000, 5); env.data->mRStartAdr = 1004; }, false, G::None, 0, 0},
            {"write 1000 x 5, empty read list at its start",
             [&] { place(1, {100}); fill(false, 1000, 5); env.data->mRStartAdr = 1000; }, false, G::None, 0, 0},
            {"read 1000 x 5, empty write list at 1002",
             [&] { place(1, {100}); fill(true, 1000, 5); env.data->mWStartAdr = 1002; }, false, G::None, 0, 0},
            {"read 1000 x 5, empty write list at its start",
             [&] { place(1, {100}); fill(true, 1000, 5); env.data->mWStartAdr = 1000; }, false, G::None, 0, 0},
            {"both lists with entries at one start",
             [&] { place(1, {100}); fill(false, 1000, 1); fill(true, 1000, 1); }, true, G::List, 1, 2},
            {"write 1000 x 5, read at 1004 with entries",
             [&] { place(1, {100}); fill(false, 1000, 5); fill(true, 1004, 2); }, true, G::List, 1, 2},
            {"write 1000 x 5, read at 1005",
             [&] { place(1, {100}); fill(false, 1000, 5); fill(true, 1005, 2); }, false, G::None, 0, 0},
            {"read below write, reaching into it",
             [&] { place(1, {100}); fill(false, 1000, 5); fill(true, 990, 11); }, true, G::List, 1, 3},
            {"read below write, ending just below it",
             [&] { place(1, {100}); fill(false, 1000, 5); fill(true, 990, 10); }, false, G::None, 0, 0},
            {"empty write list above a read list, on its last register",
             [&] { place(1, {100}); fill(true, 990, 5); env.data->mWStartAdr = 994; }, false, G::None, 0, 0},
            {"write list above a read list, on its last register",
             [&] { place(1, {100}); fill(true, 990, 5); fill(false, 994, 1); }, true, G::List, 1, 3},
            {"write list just above a read list",
             [&] { place(1, {100}); fill(true, 990, 5); fill(false, 995, 1); }, false, G::None, 0, 0},
            {"both lists empty at the same start", [&] { place(1, {100}); env.data->mRStartAdr = env.data->mWStartAdr = 700; },
             false, G::None, 0, 0},
        };
        for (const Case &c : cases) {
            env.data->setDeviceCount("1");
            env.data->ClearData();
            env.data->mRStartAdr = 5000;
            env.data->mWStartAdr = 4000;
            c.set();
            const SimpleRegOverlap hit = SimpleRegOverlap::find(*env.data);
            QVERIFY2(hit.found == c.found, c.name);
            QVERIFY2(hit.grid == c.grid, c.name);
            QVERIFY2(hit.row == c.row && hit.tab == c.tab,
                     qPrintable(QString("%1: row %2 tab %3").arg(c.name).arg(hit.row).arg(hit.tab)));
        }
    }

    void theCheckLeavesItsTraceInTheProgramLog()
    {
        place(1, {600});
        QVERIFY(!SimpleRegOverlap::find(*env.data).found);
        const QStringList log = transfertest::programLog(*env.home);
        const QStringList mine = log.filter("checkDreg");
        QCOMPARE(mine, QStringList({"checkDreg GetDeviceData1", "checkDreg checkAdressOverlap", "checkDreg End"}));
    }

    // On the screen: No shows the tab and the cell of the block found and
    // stops; Yes goes on at once, asking nothing more.
    void theScreenAsksOnceAndPointsAtTheBlock()
    {
        place(2, {600, 600 + N});
        fill(false, 601, 1);
        auto *s = env.show(new uscStep4S);
        env.dialogs.messageAnswer = 7;
        QVERIFY(!s->checkDreg());
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messageTitle, QString("AddressCheck"));
        QCOMPARE(env.dialogs.messagePrompt, QString("Areyousuretheaddressisaduplicate"));
        QCOMPARE(env.dialogs.messageButtons, 4 + 48);
        QCOMPARE(s->currentTab(), 1);
        QCOMPARE(s->vaSpread3.value(0)->activeRow(), 2);
        QCOMPARE(s->vaSpread3.value(0)->activeCol(), 5);

        // Instrument 2 moved away: the write list inside instrument 1 is next.
        env.data->GetDeviceData(2)->mlDReg = 900;
        QVERIFY(!s->checkDreg());
        QCOMPARE(s->currentTab(), 3);
        QCOMPARE(s->TabStrip1->currentIndex(), 2);
        QVERIFY(s->vaSpread3.value(1)->isVisibleTo(s));
        QCOMPARE(s->vaSpread3.value(1)->activeRow(), 1);
        QCOMPARE(s->vaSpread3.value(1)->activeCol(), 5);

        env.data->GetDeviceData(2)->mlDReg = 600 + N;
        env.dialogs.messages.clear();
        env.dialogs.messageAnswer = 6;
        QVERIFY(s->checkDreg());
        QCOMPARE(env.dialogs.messages.size(), 1);
    }
};

QTEST_MAIN(tst_SimpleRegOverlap)
#include "tst_SimpleRegOverlap.moc"
