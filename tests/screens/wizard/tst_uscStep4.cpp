// The confirmation screen of Normal and Compatible mode over the fixture
// library: what its grids show, which cells take edits and what an edit
// stores and recomputes, the rows built on every showing, and its
// commands: the overlap question, save, export, send permission and the
// connection check, the details.
#include "FixtureLibrary.h"
#include "GridInput.h"

#include "Kv4dSim.h"
#include "link/frmComm.h"
#include "model/DeviceMode.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/SpreadGrid.h"
#include "support/FileBytes.h"
#include "support/PtyPair.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <csignal>
#include <sys/resource.h>

using namespace wizardtest;

namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;



// The cells of g a user may edit, as "col,row".
QStringList openCells(SpreadGrid *g)
{
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r)
        for (int c = 1; c <= g->MaxCols(); ++c)
            if (!g->isLocked(c, r))
                out << QStringLiteral("%1,%2").arg(c).arg(r);
    return out;
}

// Answers file dialogs from the script and, while the answer's file is
// written, holds writes to a few bytes, so the save fails for root too;
// the limit is lifted at the next message box.
class FailingWrites : public ScriptedDialogs
{
public:
    FileAnswer askFile(const FileRequest &r) override
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_old = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_saved;
        l.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &l);
        m_limited = true;
        return ScriptedDialogs::askFile(r);
    }
    int askMessage(QWidget *w, const QString &prompt, qint32 buttons, const QString &title) override
    {
        lift();
        return ScriptedDialogs::askMessage(w, prompt, buttons, title);
    }
    ~FailingWrites() override { lift(); }
    void lift()
    {
        if (!m_limited)
            return;
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_old);
        m_limited = false;
    }

private:
    rlimit m_saved{};
    void (*m_old)(int) = nullptr;
    bool m_limited = false;
};

} // namespace

class tst_uscStep4 : public QObject
{
    Q_OBJECT
    Env env;

    // Instrument 1 MA/T1 at 600, instrument 2 MB/S1 at 611 (Normal), or
    // two C1 at 500 and 520 (Compatible).
    uscStep4 *showGolden(frmComm *link = nullptr)
    {
        clsCommonData &d = *env.data;
        d.setDeviceCount("2");
        if (d.DeviceMode() == DeviceMode::Normal) {
            d.GetDeviceData(2)->setDeviceIndex("1");
            d.GetDeviceData(2)->mlDReg = 611;
        } else {
            d.GetDeviceData(2)->mlDReg = 520;
        }
        return env.show(new uscStep4, link);
    }

private slots:
    void init() { QVERIFY(setUpWithFixture(env)); }
    void cleanup() { env.tearDown(); }

    void normalGridsShowTheConfiguration()
    {
        auto *s = showGolden();
        const QString dai = gLib().tranStr("Dai");
        QCOMPARE(s->vaSpread1->listItems(3, 1).size(), 31);
        QCOMPARE(s->vaSpread1->listItems(3, 1).first(), "1" + dai);
        QCOMPARE(column(s->vaSpread1, 3), (QStringList{"2" + dai, "5" + gLib().tranStr("Sec"), "100", "101", "102"}));
        QCOMPARE(column(s->vaSpread1, 2).mid(2), (QStringList{"D", "D", "D"}));
        QCOMPARE(column(s->vaSpread2, 3), (QStringList{"200", "220", "320", "400", "500"}));
        QCOMPARE(column(s->vaSpread2, 2), (QStringList{"D", "D", "D", "D", "D"}));
        QCOMPARE(s->vaSpread2->text(1, 1), gLib().tranStr("ReadWriteTriggerFlag"));
        QCOMPARE(s->vaSpread3->MaxRows(), 2);
        QCOMPARE(rowCells(s->vaSpread3, 1), (QStringList{"1", "01_CatA", "01_MA", "T1", "D", "600"}));
        QCOMPARE(rowCells(s->vaSpread3, 2), (QStringList{"2", "01_CatA", "02_MB", "S1", "D", "611"}));
        QCOMPARE(s->vaSpread3->listItems(3, 1), (QStringList{"01_MA", "02_MB"}));
        QCOMPARE(s->vaSpread3->listItems(4, 1), (QStringList{"T1", "T2"}));
        QCOMPARE(s->vaSpread3->listItems(2, 2), (QStringList{"01_CatA", "02_CatB"}));

        QCOMPARE(openCells(s->vaSpread1), (QStringList{"3,1", "3,3"}));
        QVERIFY(s->vaSpread1->isListCell(3, 1));
        QCOMPARE(openCells(s->vaSpread2), (QStringList{"3,1", "3,4", "3,5"}));
        QCOMPARE(openCells(s->vaSpread3), (QStringList{"2,1", "3,1", "4,1", "6,1", "2,2", "3,2", "4,2", "6,2"}));
    }

    void compatibleGridsHaveTwoAreasAndNoTypeChoice()
    {
        QVERIFY(setUpWithFixture(env, DeviceMode::Compatible));
        auto *s = showGolden();
        QCOMPARE(s->vaSpread2->MaxRows(), 2);
        QCOMPARE(s->vaSpread2->text(1, 1), gLib().tranStr("CompatiWriteTriggerStart"));
        QCOMPARE(s->vaSpread2->text(1, 2), gLib().tranStr("CompatiWriteDataStart"));
        QCOMPARE(column(s->vaSpread2, 3), (QStringList{"200", "400"}));
        QCOMPARE(column(s->vaSpread1, 3).mid(2), (QStringList{"490", "491", "492"}));
        QCOMPARE(openCells(s->vaSpread2), (QStringList{"3,1", "3,2"}));
        QCOMPARE(openCells(s->vaSpread3), (QStringList{"2,1", "3,1", "6,1", "2,2", "3,2", "6,2"}));
        QVERIFY(s->vaSpread3->backColor(4, 1) != s->vaSpread3->backColor(6, 1));
        QVERIFY(!pickCell(s->vaSpread3, 4, 1, 0));
        QCOMPARE(s->cmdFunction.value(2)->text(), gLib().tranStr("WriteTriggerDetailCaption"));
        s->pressFunctionKey(2);
        QCOMPARE(env.owner.views, QStringList{"Trigger0"});
    }

    void editsAreStoredAndShownNormalised_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("r");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected"); // column 3 (grid 3: column 6) afterwards
        QTest::newRow("error register above 32000") << 1 << 3 << "40000" << 0 << QStringList{"32000", "32001", "32002"};
        QTest::newRow("error register no number") << 1 << 3 << "abc" << 0 << QStringList{"100", "101", "102"};
        QTest::newRow("trigger in W") << 2 << 1 << "100" << 1 << QStringList{"100", "114", "178", "190", "1F4"};
        QTest::newRow("write data") << 2 << 4 << "0450" << 0 << QStringList{"200", "220", "320", "450", "500"};
        QTest::newRow("read data no number") << 2 << 5 << "abc" << 0 << QStringList{"200", "220", "320", "400", "500"};
        QTest::newRow("start address") << 3 << 2 << "700" << 0 << QStringList{"600", "700"};
        QTest::newRow("start address no number") << 3 << 2 << "abc" << 0 << QStringList{"600", "611"};
    }
    void editsAreStoredAndShownNormalised()
    {
        QFETCH(int, grid);
        QFETCH(int, r);
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        gTrigRegKind = kind;
        gDataRegKind = kind;
        auto *s = showGolden();
        SpreadGrid *g = grid == 1 ? s->vaSpread1 : grid == 2 ? s->vaSpread2 : s->vaSpread3;
        const int col = grid == 3 ? 6 : 3;
        QVERIFY(typeCell(g, col, r, typed));
        QStringList shown = column(g, col);
        if (grid == 1)
            shown = shown.mid(2);
        QCOMPARE(shown, expected);
        clsCommonData &d = *env.data;
        if (grid == 1)
            QCOMPARE(d.OccuTriggerAdr(), expected.first());
        else if (grid == 2)
            QCOMPARE((QStringList{d.TriggerAdr(), d.WDataAdr(), d.RDataAdr()}),
                     (QStringList{expected.at(0), expected.at(3), expected.at(4)}));
        else
            QCOMPARE(d.GetDeviceData(2)->lDReg(), expected.at(1));
    }

    void lockedCellsTakeNoEdit()
    {
        auto *s = showGolden();
        QVERIFY(!typeCell(s->vaSpread1, 3, 4, "5"));
        QVERIFY(!typeCell(s->vaSpread2, 3, 2, "5"));
        QVERIFY(!typeCell(s->vaSpread3, 5, 1, "W"));
        QCOMPARE(env.data->OccuTriggerAdr(), QString("100"));
    }

    void theDeviceCountBuildsOnlyNewRows()
    {
        auto *s = showGolden();
        QVERIFY(pickCell(s->vaSpread1, 3, 1, 2));
        QCOMPARE(env.data->DeviceCount(), QString("3"));
        pickCell(s->vaSpread3, 4, 1, 1);   // row 1 now T2
        QVERIFY(pickCell(s->vaSpread1, 3, 1, 4));
        QCOMPARE(s->vaSpread3->MaxRows(), 5);
        QCOMPARE(rowCells(s->vaSpread3, 1), (QStringList{"1", "01_CatA", "01_MA", "T2", "D", "600"}));
        QCOMPARE(rowCells(s->vaSpread3, 2), (QStringList{"2", "01_CatA", "02_MB", "S1", "D", "611"}));
        QCOMPARE(rowCells(s->vaSpread3, 5), (QStringList{"5", "01_CatA", "01_MA", "T1", "D", "600"}));
        QCOMPARE(s->vaSpread3->listItems(2, 5).size(), 2);
        env.data->GetDeviceData(5)->mlDReg = 777;
        // Fewer: the rows go at once, the slots keep their data.
        QVERIFY(pickCell(s->vaSpread1, 3, 1, 2));
        QCOMPARE(env.dialogs.messages.size(), 0);
        QCOMPARE(s->vaSpread3->MaxRows(), 3);
        QCOMPARE(env.data->GetDeviceData(5)->mlDReg, 777);
    }

    void compatibleRowsAddedHereStartAt500()
    {
        QVERIFY(setUpWithFixture(env, DeviceMode::Compatible));
        auto *s = showGolden();
        QVERIFY(pickCell(s->vaSpread1, 3, 1, 2));
        QCOMPARE(rowCells(s->vaSpread3, 3), (QStringList{"3", "01_CatC", "01_C1", "C1", "D", "500"}));
        s->Command4->click();
        QCOMPARE(column(s->vaSpread3, 6), (QStringList{"500", "520", "540"}));
        QCOMPARE(env.data->GetDeviceData(3)->mlDReg, 540);
    }

    void theListCascadeKeepsPositionsAndUpdatesTheDelay()
    {
        auto *s = showGolden();
        QVERIFY(pickCell(s->vaSpread3, 4, 1, 1));
        QCOMPARE(env.data->GetDeviceData(1)->TypeName, QString("T2"));
        QCOMPARE(s->vaSpread1->text(3, 2), "3" + gLib().tranStr("Sec"));
        // The same category again keeps model and type.
        QVERIFY(pickCell(s->vaSpread3, 2, 1, 1));
        QVERIFY(pickCell(s->vaSpread3, 2, 1, 0));
        QCOMPARE(rowCells(s->vaSpread3, 1).mid(1, 3), (QStringList{"01_CatA", "01_MA", "T1"}));
        QVERIFY(pickCell(s->vaSpread3, 2, 2, 1));
        clsDeviceData *slot = env.data->GetDeviceData(2);
        QCOMPARE(rowCells(s->vaSpread3, 2).mid(1, 3), (QStringList{"02_CatB", "01_MC", "M1"}));
        QCOMPARE((QStringList{slot->CategoryName, slot->DeviceName, slot->TypeName}),
                 (QStringList{"02_CatB", "01_MC", "M1"}));
        QCOMPARE(slot->DeviceIndex(), QString("0"));
        QCOMPARE(s->vaSpread1->text(3, 2), "5" + gLib().tranStr("Sec"));
    }

    void recalculationRewritesOnlyTheStartAddresses()
    {
        auto *s = showGolden();
        QVERIFY(typeCell(s->vaSpread3, 6, 2, "900"));
        QVERIFY(typeCell(s->vaSpread1, 3, 3, "150"));
        s->Command4->click();
        QCOMPARE(column(s->vaSpread3, 6), (QStringList{"600", "611"}));
        QCOMPARE(s->vaSpread1->text(3, 3), QString("150"));
    }

    void everyShowingRebuildsTheRowsAndTakesTheSendPermission()
    {
        gLib().saveINIParam("COMM", "LastCOMIndex", "3");
        auto *s = showGolden();
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QVERIFY(s->Command1.value(3)->isEnabled());
        QCOMPARE(s->Label2->text(), gLib().tranStr("BeforeConnectCaption"));
        QVERIFY(!s->Label2->font().bold());
        QCOMPARE(s->cmdFunction.value(2)->text(), gLib().tranStr("RefTriggerTableDetailCaption"));
        QCOMPARE(s->Combo1->currentIndex(), 3);
        s->Command1.value(1)->setEnabled(true);

        // Settings changed behind the screen (another step, a file opened)
        // show at the next showing.
        s->hide();
        clsCommonData &d = *env.data;
        d.setDeviceCount("3");
        d.GetDeviceData(1)->setFolderIndex("1");
        d.GetDeviceData(3)->setTypeIndex("1");
        d.GetDeviceData(3)->mlDReg = 640;
        s->show();
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QCOMPARE(rowCells(s->vaSpread3, 1), (QStringList{"1", "02_CatB", "01_MC", "M1", "D", "600"}));
        QCOMPARE(rowCells(s->vaSpread3, 3), (QStringList{"3", "01_CatA", "01_MA", "T2", "D", "640"}));
        QCOMPARE(s->vaSpread1->text(3, 1), "3" + gLib().tranStr("Dai"));
        QCOMPARE(s->vaSpread1->text(3, 2), "3" + gLib().tranStr("Sec"));
        // The column widths went to the position file when it was hidden.
        QVERIFY(readAll(env.home->dataFolder() + "/TarnixPos.ini").contains("[uscStep4-vaSpread3]"));
    }

    // Nothing is cut: the label columns take the room the letter and value
    // columns leave, and the instrument list's category, model and type
    // share what the number, letter and address leave 0.5 : 0.3 : 0.2.
    void theColumnsUseTheGridsWidth()
    {
        auto *s = showGolden();
        const int bar = s->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, s->vaSpread3);
        const auto total = columnsWidth;
        for (SpreadGrid *g : {s->vaSpread1, s->vaSpread2}) {
            for (int r = 1; r <= g->MaxRows(); ++r)
                QVERIFY2(g->colWidth(1) > g->fontMetrics().horizontalAdvance(g->text(1, r)), qPrintable(g->text(1, r)));
            QVERIFY(total(g) <= g->viewport()->width());
            QVERIFY(total(g) >= g->viewport()->width() - bar - 2);
        }
        SpreadGrid *d = s->vaSpread3;
        QVERIFY(total(d) <= d->viewport()->width());
        QVERIFY(total(d) >= d->viewport()->width() - bar - 4);
        const double a = d->colWidth(2), b = d->colWidth(3), c = d->colWidth(4);
        QVERIFY(qAbs(a / (a + b + c) - 0.5) < 0.02);
        QVERIFY(qAbs(b / (a + b + c) - 0.3) < 0.02);
        // The widths stay when the window grows.
        env.host->resize(1400, 700);
        s->resize(1380, 680);
        QTRY_VERIFY(total(d) >= d->viewport()->width() - bar - 4);
    }

    // Tab walks the grids, the port list, the check, recalculation and the
    // details, then the key row from left to right; Tab leaves a grid.
    void tabFollowsTheReadingOrder()
    {
        auto *s = showGolden();
        s->vaSpread1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s->vaSpread1);
        const QList<QWidget *> expected = QList<QWidget *>{s->vaSpread2, s->vaSpread3, s->Combo1, s->Command2,
                                                           s->Command4, s->cmdFunction.value(2)}
                                          + keyRowLeftToRight(s->Command1);
        QCOMPARE(tabWalk(expected.size()), expected);
    }

    // With no port chosen yet the list shows the first port, and the
    // choice is written into the program INI.
    void aMissingPortChoiceIsWrittenBack()
    {
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", "<none>"), QString("<none>"));
        auto *s = showGolden();
        QCOMPARE(s->Combo1->currentIndex(), 0);
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", "<none>"), QString("0"));
    }

    void theButtonRowHoldsEveryKeyApart()
    {
        auto *s = showGolden();
        QSet<int> lefts;
        for (int k : {1, 3, 6, 8, 10}) {
            QPushButton *b = s->Command1.value(k);
            QVERIFY(s->rect().contains(b->geometry()));
            lefts << b->x();
        }
        QCOMPARE(lefts.size(), 5);
    }

    void theKeysRunTheirCommandsAndF7Nothing()
    {
        auto *s = showGolden();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        QTest::keyClick(s->vaSpread3, Qt::Key_F7);
        QTest::keyClick(s->vaSpread3, Qt::Key_F1);   // no permission: nothing
        QCOMPARE(next.count(), 0);
        QTest::keyClick(s->vaSpread3, Qt::Key_F2);
        QCOMPARE(env.owner.views, QStringList{"Trigger0"});
        QTest::keyClick(s->vaSpread3, Qt::Key_F6);
        QTest::keyClick(s->vaSpread3, Qt::Key_F10);
        QCOMPARE(next.count(), 2);
        QCOMPARE(next.at(0).first().toInt(), 6);
        QCOMPARE(next.at(1).first().toInt(), 10);
        QCOMPARE(env.dialogs.messages.size(), 0);
    }

    void theOverlapQuestionComesFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("send, No") << 1 << kNo << 0 << 0;
        QTest::newRow("send, Yes, no permission") << 1 << kYes << 0 << 0;
        QTest::newRow("save, No") << 8 << kNo << 0 << 0;
        QTest::newRow("save, Yes") << 8 << kYes << 1 << 1;
        QTest::newRow("export, No") << 3 << kNo << 1 << 0;
    }
    void theOverlapQuestionComesFirst()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        QFETCH(int, events);
        QFETCH(int, dialogs);
        // 3 overlaps both 1 and 2; the first pair found is (1, 3).
        auto *s = showGolden();
        QVERIFY(pickCell(s->vaSpread1, 3, 1, 2));
        QVERIFY(typeCell(s->vaSpread3, 6, 3, "605"));
        s->setReportWriter({[] { return QString("CSV") + QChar(0) + "*.csv"; },
                            [](const QString &, QString *) { return true; }});
        s->vaSpread3->setActiveCell(1, 1);
        env.dialogs.messageAnswer = answer;
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->pressFunctionKey(key);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messagePrompt, gLib().tranStr("Areyousuretheaddressisaduplicate"));
        QCOMPARE(env.dialogs.messageTitle, gLib().tranStr("AddressCheck"));
        QCOMPARE(env.dialogs.messageButtons, 52);
        QCOMPARE(next.count(), events);
        QCOMPARE(env.dialogs.fileRequests.size(), dialogs);
        if (answer == kNo) {
            QCOMPARE(s->vaSpread3->activeCol(), 6);
            QCOMPARE(s->vaSpread3->activeRow(), 3);
        }
    }

    void touchingBlocksAreNoOverlap()
    {
        auto *s = showGolden();
        QVERIFY(typeCell(s->vaSpread3, 6, 2, "610"));
        env.dialogs.messageAnswer = kNo;
        s->pressFunctionKey(8);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY(typeCell(s->vaSpread3, 6, 2, "611"));
        s->pressFunctionKey(8);
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
    }

    void saveOffersOnlyTheModesFile_data()
    {
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("Normal") << qint32(DeviceMode::Normal) << "*.k4N";
        QTest::newRow("Compatible") << qint32(DeviceMode::Compatible) << "*.k4C";
    }
    void saveOffersOnlyTheModesFile()
    {
        QFETCH(qint32, mode);
        QFETCH(QString, pattern);
        QVERIFY(setUpWithFixture(env, mode));
        auto *s = showGolden();
        const QString file = env.home->path() + "/saved" + pattern.mid(1);
        env.dialogs.fileAnswer = {true, file, 0};
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->pressFunctionKey(8);
        QCOMPARE(env.dialogs.fileRequests.size(), 1);
        const auto &r = env.dialogs.fileRequests.first();
        QVERIFY(r.save);
        QCOMPARE(r.title, gLib().tranStr("SaveAs"));
        QCOMPARE(r.fileName, QString());
        QCOMPARE(r.filters.size(), 1);
        QVERIFY2(r.filters.first().contains(pattern), qPrintable(r.filters.first()));
        QVERIFY(r.confirmOverwrite);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), 8);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(env.dialogs.messages.size(), 0);
        clsCommonData back;
        QVERIFY(back.load(file));
        QCOMPARE(back.DeviceMode(), mode);
        QCOMPARE(back.GetDeviceData(2)->mlDReg, env.data->GetDeviceData(2)->mlDReg);
    }

    void aFailedSaveSaysWhyAndKeepsTheOldFile()
    {
        const QString file = env.home->path() + "/old.k4N";
        const QByteArray old = "[SYSTEM]\r\nDataInfo=KV4 Setting Data File\r\nDataVersion=1\r\n";
        QVERIFY(writeAll(file, old));
        FailingWrites failing;
        failing.fileAnswer = {true, file, 0};
        gLibGui().setDialogProvider(&failing);
        auto *s = showGolden();
        s->pressFunctionKey(8);
        failing.lift();
        gLibGui().setDialogProvider(&env.dialogs);
        QCOMPARE(failing.messages.size(), 1);
        QVERIFY(!failing.messages.first().first.isEmpty());
        QCOMPARE(failing.messages.first().first, env.data->errorString());
        QCOMPARE(readAll(file), old);
    }

    void exportHandsTheNameToTheWriterAndReportsAFailure()
    {
        auto *s = showGolden();
        QStringList written;
        bool fail = false;
        s->setReportWriter({[] { return QString("CSV File(*.csv)") + QChar(0) + "*.csv"; },
                            [&](const QString &name, QString *why) {
                                written << name;
                                if (fail)
                                    *why = "disk full";
                                return !fail;
                            }});
        env.dialogs.fileAnswer = {true, env.home->path() + "/r.csv", 0};
        QSignalSpy next(s, &StepScreen::ToNextPage);
        s->pressFunctionKey(3);
        QCOMPARE(written, QStringList{env.home->path() + "/r.csv"});
        QCOMPARE(env.dialogs.fileRequests.first().filters.size(), 1);
        QCOMPARE(env.dialogs.messages.size(), 0);
        fail = true;
        s->pressFunctionKey(3);
        QCOMPARE(env.messageTexts(), QStringList{"disk full"});
        // Cancelled: nothing written, nothing said.
        env.dialogs.fileAnswer = {};
        s->pressFunctionKey(3);
        QCOMPARE(written.size(), 2);
        QCOMPARE(next.count(), 3);
    }

    void theConnectionCheckAloneGivesTheSendPermission()
    {
        Kv4dSim sim;
        QString why;
        QVERIFY2(sim.start(&why), qPrintable(why));
        setComm("Port2", sim.slavePath());
        setComm("CommTimeOut(mSec)", "150");
        setComm("Retry", "1");
        // Port 1: a terminal that opens and never answers (not the
        // machine's own first serial port, which another program may hold).
        PtyPair silent;
        QVERIFY(silent.isOpen());
        setComm("Port1", silent.slavePath());
        frmComm link;
        auto *s = showGolden(&link);
        QSignalSpy next(s, &StepScreen::ToNextPage);
        // A port that does not answer changes nothing.
        s->Combo1->setCurrentIndex(0);
        s->pressFunctionKey(5);
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QCOMPARE(s->Label2->text(), gLib().tranStr("BeforeConnectCaption"));
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", ""), QString("0"));

        s->Combo1->setCurrentIndex(1);
        s->pressFunctionKey(5);
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", ""), QString("1"));
        QVERIFY(s->Command1.value(1)->isEnabled());
        QCOMPARE(s->Label2->text(), gLib().tranStr("ConnectCompleted"));
        QVERIFY(s->Label2->font().bold());
        QCOMPARE(s->Label2->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        QCOMPARE(sim.sequence(), QList<QByteArray>{"90,1"});
        s->pressFunctionKey(1);
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), 1);

        // Gone again at the next showing.
        s->hide();
        s->show();
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QCOMPARE(s->Label2->text(), gLib().tranStr("BeforeConnectCaption"));
        QVERIFY(!s->Label2->font().bold());
    }
};

QTEST_MAIN(tst_uscStep4)
#include "tst_uscStep4.moc"
