// The confirmation screen of Simple R/W mode: the summary and the three
// tabs as the settings say, the detail views, the connection check that
// alone allows sending, and save and export with their checks and the
// failures they report.
#include "SimpleFixture.h"

#include "library/clsINI.h"
#include "link/frmComm.h"
#include "screens/simple/uscStep4S.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>

using namespace simpletest;

class tst_uscStep4S : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmComm> link;
    uscStep4S *s = nullptr;

    void showScreen()
    {
        if (s) {
            s->hide();
            s->show();
            return;
        }
        link = std::make_unique<frmComm>();
        s = env.show(new uscStep4S, link.get());
    }
    void clickTab(int index) { QTest::mouseClick(s->TabStrip1, Qt::LeftButton, {}, s->TabStrip1->tabRect(index).center()); }
    // An overlap the check finds: instrument 2 on instrument 1's block.
    void overlap() { env.data->GetDeviceData(2)->mlDReg = env.data->GetDeviceData(1)->mlDReg; }

private slots:
    void init()
    {
        QVERIFY(setUpSimple(env));
        s = nullptr;
        gDummyMode = true;
        gDummyDelay = 1;
        clsCommonData &d = *env.data;
        d.setDeviceCount("3");
        d.DregCalc();
        bindEntry(d, *d.GetWData(1), 2, 1);
        bindEntry(d, *d.GetWData(4), 3, 2);
        bindEntry(d, *d.GetRData(2), 1, 5);
    }
    void cleanup()
    {
        env.tearDown();
        link.reset();
    }

    void identity()
    {
        uscStep4S screen;
        QCOMPARE(screen.StepNo(), 6);
        QCOMPARE(screen.StepName(), QString("SimpleConfSettingScr"));
        QVERIFY(!screen.functionKeyButton(7));
        QCOMPARE(screen.functionKeyButton(2), screen.ShowDetailBtn);
        QCOMPARE(screen.functionKeyButton(5), screen.Command2);
        QCOMPARE(screen.TabStrip1->tabData(1).toString(), QString("Read"));
    }

    void theSummary()
    {
        env.data->mOccuTriggerAdr = 150;
        showScreen();
        SpreadGrid *g = s->vaSpread1.value(0);
        QCOMPARE(g->text(3, 1), QString("3Dai"));
        QCOMPARE(g->text(3, 2), env.data->calcMaxTimer());
        QCOMPARE(QStringList({g->text(2, 3), g->text(3, 3), g->text(3, 4), g->text(3, 5)}),
                 QStringList({"D", "150", "151", "152"}));
        // The program-controller addresses only when they are in use.
        QVERIFY(!s->vaSpread2.value(0)->isVisible());
        env.data->bProConSet = true;
        env.data->PLC = 0;
        gTrigRegKind = 1;
        showScreen();
        SpreadGrid *c = s->vaSpread2.value(0);
        QVERIFY(c->isVisible());
        QCOMPARE(QStringList({c->text(3, 1), c->text(3, 2), c->text(3, 3), c->text(3, 4), c->text(3, 5)}),
                 QStringList({"C8", "DC", "140", "400", "500"}));
        QCOMPARE(c->text(2, 1), QString("W"));
        QCOMPARE(c->text(2, 4), QString("D"));
    }

    // The key row along the bottom with send, export and save in their own
    // places; the status panel between the page and the row.
    void theLayout()
    {
        showScreen();
        QWidget *row[] = {s->Command1.value(6), s->Command1.value(3), s->Command1.value(1), s->Command1.value(8),
                          s->Command1.value(10)};
        for (int i = 0; i < 5; ++i) {
            QVERIFY2(row[i]->geometry().bottom() > s->height() - 60, qPrintable(row[i]->objectName()));
            if (i > 0)
                QVERIFY2(row[i - 1]->geometry().right() < row[i]->geometry().left(), qPrintable(row[i]->objectName()));
        }
        const QRect page = s->Picture1.value(0)->geometry();
        const QRect status = s->Picture2->geometry();
        QVERIFY(s->TabStrip1->geometry().bottom() <= page.top());
        QVERIFY(page.bottom() < status.top());
        QVERIFY(status.bottom() < row[0]->geometry().top());
        QVERIFY(s->rect().contains(status));
        QVERIFY(QRect(QPoint(0, 0), page.size()).contains(s->ShowDetailBtn->geometry()));
    }

    // Nothing is cut: the label columns take the room the other columns
    // leave, the lists' first three columns share theirs 40 : 40 : 20, and
    // the detail button is as large as its two-line caption on every tab.
    void nothingIsCut()
    {
        clsINI lang;
        gLib().openLangFile(lang);
        const QString twoLines[] = {QString::fromUtf8("F2vbCrLfトリガー・テーブル詳細"), QString::fromUtf8("F2vbCrLfリードトリガー詳細"),
                                    QString::fromUtf8("F2vbCrLf完了コード詳細")};
        const char *keys[] = {"KeyF2SimpleConfCommon", "KeyF2SimpleConfRead", "KeyF2SimpleConfWrite"};
        for (int i = 0; i < 3; ++i)
            QVERIFY(lang.putIniData("Language", keys[i], twoLines[i]));
        showScreen();
        for (int t : {0, 1, 2}) {
            clickTab(t);
            QPushButton *b = s->ShowDetailBtn;
            QCOMPARE(b->text(), QString(twoLines[t]).replace("vbCrLf", "\n"));
            QVERIFY2(b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height(),
                     qPrintable(QString("%1x%2 for %3x%4").arg(b->width()).arg(b->height())
                                    .arg(b->sizeHint().width()).arg(b->sizeHint().height())));
            QVERIFY(QRect(QPoint(0, 0), s->Picture1.value(0)->size()).contains(b->geometry()));
            for (SpreadGrid *g : {s->vaSpread1.value(0), s->vaSpread3.value(t == 0 ? 0 : 1)})
                QVERIFY(!g->geometry().intersects(b->geometry()));
        }
        clickTab(0);
        SpreadGrid *g = s->vaSpread1.value(0);
        const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
        const auto total = wizardtest::columnsWidth;
        for (int r = 1; r <= g->MaxRows(); ++r)
            QVERIFY2(g->colWidth(1) > g->fontMetrics().horizontalAdvance(g->text(1, r)), qPrintable(g->text(1, r)));
        QVERIFY(total(g) >= g->viewport()->width() - bar - 2);
        for (int i : {0, 1}) {
            SpreadGrid *list = s->vaSpread3.value(i);
            if (i == 1)
                clickTab(1);
            QVERIFY(total(list) <= list->viewport()->width());
            QVERIFY(total(list) >= list->viewport()->width() - bar - 4);
            const double a = list->colWidth(1), b = list->colWidth(2), c = list->colWidth(3);
            QVERIFY(qAbs(a / (a + b + c) - 0.4) < 0.02);
            QVERIFY(qAbs(c / (a + b + c) - 0.2) < 0.02);
        }
    }

    // Tab walks the tabs, the grids shown, the detail button, the port
    // list and the check, then the key row from left to right; Tab leaves
    // a grid.
    void tabFollowsTheReadingOrder()
    {
        showScreen();
        clickTab(1);
        s->TabStrip1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), s->TabStrip1);
        const QList<QWidget *> expected = QList<QWidget *>{s->vaSpread1.value(0), s->vaSpread2.value(2), s->ShowDetailBtn,
                                                           s->vaSpread3.value(1), s->Combo1, s->Command2}
                                          + wizardtest::keyRowLeftToRight(s->Command1);
        QCOMPARE(wizardtest::tabWalk(expected.size()), expected);
    }

    void theRegisterRowsFollowTheirFlags()
    {
        showScreen();
        SpreadGrid *w = s->vaSpread2.value(1);
        SpreadGrid *r = s->vaSpread2.value(2);
        QCOMPARE(w->text(3, 1), QString("2"));
        QCOMPARE(r->text(3, 1), QString("1"));
        for (SpreadGrid *g : {w, r})
            QCOMPARE(QStringList({g->text(1, 2), g->text(2, 2), g->text(3, 2)}), QStringList({"", "", ""}));
        env.data->bCompCode = true;
        env.data->bReadTrigger = true;
        showScreen();
        QCOMPARE(QStringList({w->text(1, 2), w->text(2, 2), w->text(3, 2)}),
                 QStringList({"CompCodeCaption", "D", "800"}));
        QCOMPARE(QStringList({r->text(1, 2), r->text(2, 2), r->text(3, 2)}),
                 QStringList({"ReadTriggerCaption", "D", "810"}));
    }

    void theTabs()
    {
        clsCommonData &d = *env.data;
        d.GetWData(5)->DevNo = 40; // names no instrument
        showScreen();
        QSignalSpy titles(s, &StepScreen::SubTitleChange);
        SpreadGrid *inst = s->vaSpread3.value(0);
        QCOMPARE(s->currentTab(), 1);
        QVERIFY(inst->isVisible());
        QCOMPARE(inst->MaxRows(), 3);
        QCOMPARE(QStringList({inst->text(1, 2), inst->text(2, 2), inst->text(3, 2), inst->text(4, 2), inst->text(5, 2)}),
                 QStringList({d.GetDeviceData(2)->CategoryName, d.GetDeviceData(2)->DeviceName,
                              d.GetDeviceData(2)->TypeName, "D", d.GetDeviceData(2)->lDReg()}));
        QCOMPARE(s->ShowDetailBtn->text(), QString("F2SimpleConfCommon"));

        clickTab(2);
        QCOMPARE(titles.last().first().toString(), QString("WriteConfCaption"));
        QCOMPARE(s->ShowDetailBtn->text(), QString("F2SimpleConfWrite"));
        SpreadGrid *list = s->vaSpread3.value(1);
        QVERIFY(list->isVisible());
        QVERIFY(!inst->isVisible());
        QVERIFY(s->vaSpread2.value(1)->isVisible());
        QCOMPARE(list->MaxRows(), 200);
        QCOMPARE(list->text(1, 1), d.GetWData(1)->GetDeviceLabel());
        QCOMPARE(list->text(3, 4), d.GetWData(4)->RefNo);
        QVERIFY(list->text(1, 2).isEmpty());
        QVERIFY(list->text(1, 5).isEmpty());
        QVERIFY(list->text(3, 5).isEmpty());
        QCOMPARE(list->text(5, 1), QString::number(d.mWStartAdr));
        QCOMPARE(list->text(5, 200), QString::number(d.mWStartAdr + 199));

        clickTab(1);
        QCOMPARE(titles.last().first().toString(), QString("ReadConfCaption"));
        QCOMPARE(list->text(2, 2), d.GetRData(2)->ParamName);
        QCOMPARE(list->text(5, 3), QString::number(d.mRStartAdr + 2));
        QVERIFY(s->vaSpread2.value(2)->isVisible());
        QVERIFY(!s->vaSpread2.value(1)->isVisible());

        // Each tab's detail view, by F2.
        for (int t : {0, 1, 2}) {
            clickTab(t);
            QVERIFY(s->pressFunctionKey(2));
        }
        QCOMPARE(env.owner.views, QStringList({"Trigger1", "ReadTrigger", "CompCode"}));

        // Showing again goes back to the first tab, filled, and tells it.
        titles.clear();
        showScreen();
        QCOMPARE(s->currentTab(), 1);
        QCOMPARE(s->TabStrip1->currentIndex(), 0);
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.first().first().toString(), QString("CommonConfCaption"));
    }

    void sendNeedsACheckMadeOnThisShowing()
    {
        gLib().saveINIParam("COMM", "LastCOMIndex", "4");
        showScreen();
        QCOMPARE(s->Combo1->currentIndex(), 4);
        QSignalSpy next(s, &StepScreen::ToNextPage);
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QVERIFY(s->pressFunctionKey(1));
        QCOMPARE(next.count(), 0);
        s->Combo1->setCurrentIndex(2);
        QVERIFY(s->pressFunctionKey(5));
        QCOMPARE(gLib().loadINIParam("COMM", "LastCOMIndex", ""), QString("2"));
        QCOMPARE(s->Label2->text(), QString("ConnectCompleted"));
        QVERIFY(s->Label2->styleSheet().contains("rgb(255,128,0)"));
        QVERIFY(s->Label2->styleSheet().contains("bold"));
        QVERIFY(s->pressFunctionKey(1));
        QCOMPARE(next.count(), 1);
        QCOMPARE(next.first().first().toInt(), 1);
        // Shown again: a new check is needed.
        showScreen();
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QCOMPARE(s->Label2->text(), QString("BeforeConnectCaption"));
        QVERIFY(s->Label2->styleSheet().isEmpty());
    }

    void aPortThatDoesNotOpenSaysSo()
    {
        gDummyMode = false;
        transfertest::setComm("Port1", env.home->file("no-such-tty"));
        showScreen();
        s->Combo1->setCurrentIndex(0);
        QVERIFY(s->pressFunctionKey(5));
        QVERIFY(!s->Command1.value(1)->isEnabled());
        QVERIFY(s->Label2->text() != "BeforeConnectCaption");
        QVERIFY(s->Label2->text() != "ConnectCompleted");
    }

    void sendAsksAboutAnOverlapFirst()
    {
        overlap();
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        env.dialogs.messageAnswer = 7;
        QVERIFY(s->pressFunctionKey(1));
        QCOMPARE(env.messageTexts(), QStringList({"Areyousuretheaddressisaduplicate"}));
        QCOMPARE(next.count(), 0);
        QVERIFY(s->pressFunctionKey(5));
        env.dialogs.messageAnswer = 6;
        QVERIFY(s->pressFunctionKey(1));
        QCOMPARE(next.count(), 1);
    }

    void save()
    {
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        const QString file = env.home->file("saved.k4S");
        env.dialogs.fileAnswer = {true, file, 0};
        QVERIFY(s->pressFunctionKey(8));
        const DialogProvider::FileRequest &r = env.dialogs.fileRequests.last();
        QVERIFY(r.save);
        QCOMPARE(r.title, QString("SaveAs"));
        QCOMPARE(r.filters.size(), 1);
        QVERIFY(r.filters.first().contains("(*.k4S)"));
        QCOMPARE(r.suffixes, QStringList({"k4S"}));
        QVERIFY(QFile::exists(file));
        QCOMPARE(env.data->sDataFileName, file);
        QCOMPARE(next.last().first().toInt(), 8);

        // Cancelled: nothing written, the event all the same.
        env.dialogs.fileAnswer = {};
        QVERIFY(s->pressFunctionKey(8));
        QCOMPARE(next.count(), 2);
        QVERIFY(env.dialogs.messages.isEmpty());

        // A folder that cannot be written: the user is told.
        const QString blocker = env.home->file("blocker");
        QFile(blocker).open(QIODevice::WriteOnly);
        env.dialogs.fileAnswer = {true, blocker + "/inside.k4S", 0};
        QVERIFY(s->pressFunctionKey(8));
        QCOMPARE(env.dialogs.messages.size(), 1);
        QCOMPARE(env.dialogs.messages.first().first, env.data->errorString());
        QCOMPARE(env.data->sDataFileName, file);

        // An overlap declined: no dialog, no event.
        overlap();
        const int asked = env.dialogs.fileRequests.size();
        env.dialogs.messageAnswer = 7;
        QVERIFY(s->pressFunctionKey(8));
        QCOMPARE(env.dialogs.fileRequests.size(), asked);
        QCOMPARE(next.count(), 3);
    }

    void exportAsksNoOverlapQuestion()
    {
        overlap();
        showScreen();
        QSignalSpy next(s, &StepScreen::ToNextPage);
        const QString csv = env.home->file("report.csv");
        env.dialogs.fileAnswer = {true, csv, 0};
        QVERIFY(s->pressFunctionKey(3));
        QVERIFY(env.dialogs.messages.isEmpty());
        QVERIFY(QFile(csv).size() > 0);
        QCOMPARE(env.dialogs.fileRequests.last().filters.first().contains("*.csv"), true);
        QCOMPARE(gLib().loadINIParam("DATA", "LastExportData", ""), csv);
        QCOMPARE(next.last().first().toInt(), 3);
        // A report that cannot be written says why.
        const QString blocker = env.home->file("blocker");
        QFile(blocker).open(QIODevice::WriteOnly);
        env.dialogs.fileAnswer = {true, blocker + "/inside.csv", 0};
        QVERIFY(s->pressFunctionKey(3));
        QCOMPARE(env.dialogs.messages.size(), 1);
        QVERIFY(!env.dialogs.messages.first().first.isEmpty());
        QCOMPARE(next.count(), 2);
    }
};

QTEST_MAIN(tst_uscStep4S)
#include "tst_uscStep4S.moc"
