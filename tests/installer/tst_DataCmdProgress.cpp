// The Data program's window side on the offscreen platform: Cancel and the
// close box reach a running worker, the bar holds at its end, names from
// the worker thread reach the window, and unanswerable questions take
// their default instead of waiting.
#include "installer/app/ProgressWindow.h"
#include "installer/app/QtInstallerUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

class TestDataProgress : public QObject
{
    Q_OBJECT

    static ProgressWindow *openWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<ProgressWindow *>(w); p && p->isVisible())
                return p;
        return nullptr;
    }

private slots:
    void cancelReachesTheWorker_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("close box") << true;
    }
    void cancelReachesTheWorker()
    {
        QFETCH(bool, closeBox);
        QtInstallerUi ui;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> stillShownAfterClose{false};
        QTimer::singleShot(50, [&] {
            ProgressWindow *w = openWindow();
            QVERIFY(w);
            if (closeBox) {
                w->close();
                // The window stays until the worker has ended.
                stillShownAfterClose = w->isVisible();
            } else {
                w->findChild<QPushButton *>("button2")->click();
            }
        });
        QElapsedTimer t;
        t.start();
        const int rc = ui.runWithProgress(
            [&] {
                for (int i = 0; i < 500 && !cancelled; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return cancelled ? 7 : 0;
            },
            1 << 20, [&] { cancelled = true; });
        QCOMPARE(rc, 7);
        QVERIFY(t.elapsed() < 4000);
        if (closeBox)
            QVERIFY(stillShownAfterClose);
        QVERIFY(!openWindow());
    }

    void namesAndProgressFromTheWorker()
    {
        QtInstallerUi ui;
        QString shownName;
        int shownValue = -1, maximum = -1;
        std::atomic<bool> go{false};
        QTimer::singleShot(30, [&] {
            QTRY_VERIFY(go.load());
            ProgressWindow *w = openWindow();
            QVERIFY(w);
            QTRY_COMPARE(w->findChild<QLabel *>("text114")->text(), QStringLiteral("sub/データ.csv"));
            shownName = w->findChild<QLabel *>("text114")->text();
            auto *bar = w->findChild<QProgressBar *>("progress111");
            QTRY_COMPARE(bar->value(), bar->maximum());
            shownValue = bar->value();
            maximum = bar->maximum();
            go = false;
        });
        ui.runWithProgress(
            [&] {
                ui.currentName("sub/データ.csv");
                // More kilobytes written than the archive holds packed.
                ui.progressKb(5000);
                go = true;
                for (int i = 0; i < 300 && go; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ui.closeProgress();
                return 0;
            },
            100 * 1024, [] {});
        QCOMPARE(shownName, QStringLiteral("sub/データ.csv"));
        QCOMPARE(maximum, 100);
        QCOMPARE(shownValue, 100);
    }

    void noOneToAskOffscreen()
    {
        QtInstallerUi ui;
        bool newer = false;
        QCOMPARE(ui.askReplace({"/d/x", 0, 0, 1, 2}, newer), int(InstallerUi::No));
        QVERIFY(!newer);
        QVERIFY(ui.askOkCancel("create?", "Ostrel"));
        QVERIFY(ui.askYesNo("go?", "q"));
        QVERIFY(!ui.askRetry("/d/x", 13));
        ui.message("shown on stderr only", InstallerUi::Icon::Error, "Ostrel"); // returns at once
    }
};

QTEST_MAIN(TestDataProgress)
#include "tst_DataCmdProgress.moc"
