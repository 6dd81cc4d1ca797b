// Whether the program still has the keys after a dialog: the answer a
// confirmation screen uses to decide whether it may activate its window.
// The window system's word that the keys went nowhere is given as it
// reaches the program (focusWindowChanged), while our windows stay open or
// close for real.
#include "shell/contract/ActivationWatch.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

class tst_ActivationWatch : public QObject
{
    Q_OBJECT

    static void keysGoNowhere() { emit qApp->focusWindowChanged(nullptr); }

private slots:
    void followsWhoHasTheKeys_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("active");
        // d: a dialog over the window opens and takes the keys; c: it
        // closes; w: a second passes; l: the user goes to another program
        // (the keys go nowhere, our windows stay); b: the user comes back
        // to the window.
        QTest::newRow("nothing happened") << QString() << true;
        QTest::newRow("a dialog closed") << "dc" << true;
        QTest::newRow("left while a dialog was open") << "dl" << false;
        QTest::newRow("left and came back") << "dlb" << true;
        QTest::newRow("a dialog closed, a while later left") << "dcwl" << false;
        QTest::newRow("left with no dialog") << "l" << false;
    }
    void followsWhoHasTheKeys()
    {
        QFETCH(QString, steps);
        QFETCH(bool, active);
        QWidget window;
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ActivationWatch watch;
        QDialog dialog(&window);
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'd':
                dialog.show();
                dialog.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                break;
            case 'c':
                // Where the keys go now is the platform's own doing.
                dialog.hide();
                QTest::qWait(50);
                break;
            case 'w': QTest::qWait(1000); break;
            case 'l': keysGoNowhere(); break;
            case 'b': emit qApp->focusWindowChanged(window.windowHandle()); break;
            }
        }
        QCOMPARE(watch.active(), active);
    }
};

QTEST_MAIN(tst_ActivationWatch)
#include "tst_ActivationWatch.moc"
