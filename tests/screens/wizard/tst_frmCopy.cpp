// The copy dialog: how it reads the destinations, what it hands back on
// copy, cancel and close, and that it refuses a source that is no number.
#include "screens/wizard/frmCopy.h"

#include "support/FreshLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs act on the dialog as soon as it is shown modally.
void whenShown(std::function<void(frmCopy *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *d = qobject_cast<frmCopy *>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(5, [act] { whenShown(act); });
            return;
        }
        act(d);
    });
}

} // namespace

class tst_frmCopy : public QObject
{
    Q_OBJECT
    std::unique_ptr<FreshLibrary> lib;

private slots:
    void init() { lib = std::make_unique<FreshLibrary>(); }
    void cleanup() { lib.reset(); }

    void destinations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint32>>("expected");
        QTest::newRow("list") << "1,3,6" << QList<qint32>{1, 3, 6};
        QTest::newRow("range") << "4-8" << QList<qint32>{4, 5, 6, 7, 8};
        QTest::newRow("range and number") << "2-5,7" << QList<qint32>{2, 3, 4, 5, 7};
        QTest::newRow("downwards") << "8-4" << QList<qint32>{};
        QTest::newRow("each once, ascending") << "3,3,2-4" << QList<qint32>{2, 3, 4};
        QTest::newRow("0") << "0" << QList<qint32>{};
        QTest::newRow("0 and 32") << "0,32" << QList<qint32>{};
        QTest::newRow("40") << "40" << QList<qint32>{};
        QTest::newRow("30-40") << "30-40" << QList<qint32>{30, 31};
        QTest::newRow("x") << "x" << QList<qint32>{};
        QTest::newRow("x among numbers") << "2,x,5" << QList<qint32>{2, 5};
        QTest::newRow("-1") << "-1" << QList<qint32>{};
        QTest::newRow("-5") << "-5" << QList<qint32>{};
        QTest::newRow("empty") << "" << QList<qint32>{};
        QTest::newRow("three parts") << "1-2-3" << QList<qint32>{};
        QTest::newRow("blanks") << " 2 , 4 - 5 " << QList<qint32>{2, 4, 5};
        QList<qint32> all;
        for (qint32 i = 1; i <= 31; ++i)
            all << i;
        QTest::newRow("1-2147483647") << "1-2147483647" << all;
    }
    void destinations()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint32>, expected);
        QElapsedTimer t;
        t.start();
        QCOMPARE(frmCopy::parseDestinations(text), expected);
        // A huge range is kept to what can be marked, not walked.
        QVERIFY(t.elapsed() < 100);
    }

    void copyHandsBackSourceAndDestinations()
    {
        frmCopy d;
        whenShown([](frmCopy *dlg) {
            QCOMPARE(dlg->Text1.value(0)->text(), QString("2"));
            QCOMPARE(dlg->Text1.value(1)->text(), QString());
            dlg->Text1.value(0)->setText("3");
            dlg->Text1.value(1)->setText("2-5,7");
            dlg->Command1.value(0)->click();
        });
        QCOMPARE(d.showModal(nullptr, 2), 1);
        QCOMPARE(d.lSrc, 3);
        QList<qint32> dst{99};
        QCOMPARE(d.GetDstList(dst), 5);
        QCOMPARE(dst, (QList<qint32>{2, 3, 4, 5, 7}));

        // The marks start afresh with every showing.
        whenShown([](frmCopy *dlg) {
            dlg->Text1.value(1)->setText("9");
            dlg->Command1.value(0)->click();
        });
        QCOMPARE(d.showModal(nullptr, 1), 1);
        QCOMPARE(d.GetDstList(dst), 1);
        QCOMPARE(dst, QList<qint32>{9});
    }

    void cancelAndCloseGiveTwo_data()
    {
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void cancelAndCloseGiveTwo()
    {
        QFETCH(bool, viaButton);
        frmCopy d;
        whenShown([viaButton](frmCopy *dlg) {
            dlg->Text1.value(1)->setText("1-3");
            if (viaButton)
                dlg->Command1.value(1)->click();
            else
                dlg->close();
        });
        QCOMPARE(d.showModal(nullptr, 2), 2);
        QList<qint32> dst;
        QCOMPARE(d.GetDstList(dst), 0);
        QCOMPARE(d.lSrc, 2);
    }

    void aSourceThatIsNoNumberCannotBeCopied()
    {
        frmCopy d;
        bool enabledWithNumber = false, enabledWithText = true;
        whenShown([&](frmCopy *dlg) {
            enabledWithNumber = dlg->Command1.value(0)->isEnabled();
            dlg->Text1.value(0)->setText("x");
            dlg->Text1.value(1)->setText("1");
            enabledWithText = dlg->Command1.value(0)->isEnabled();
            dlg->Command1_Click(0);   // as a key would, past the disabled button
            dlg->Command1.value(1)->click();
        });
        QCOMPARE(d.showModal(nullptr, 2), 2);
        QVERIFY(enabledWithNumber);
        QVERIFY(!enabledWithText);
    }
};

QTEST_MAIN(tst_frmCopy)
#include "tst_frmCopy.moc"
