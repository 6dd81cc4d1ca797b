#include "shell/frmProgress.h"
#include "support/TempHome.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

class tst_frmProgress : public QObject
{
    Q_OBJECT

private slots:
    void onlyFormCloseEndsIt()
    {
        TempHome home;
        QWidget owner;
        owner.show();
        auto *p = new frmProgress;
        QPointer<frmProgress> watch(p);
        p->showModeless(&owner, "Reading", 10);
        QVERIFY(p->isVisible());
        QCOMPARE(p->title(), QString("Reading"));
        QCOMPARE(p->Max(), 10);
        QVERIFY2(owner.isEnabled(), "the owner stays usable");

        // The close button / window manager, and Esc.
        QVERIFY(!p->close());
        QCloseEvent ev;
        QCoreApplication::sendEvent(p, &ev);
        QVERIFY(!ev.isAccepted());
        QTest::keyClick(p, Qt::Key_Escape);
        QTest::keyClick(p, Qt::Key_F4, Qt::AltModifier);
        QCoreApplication::processEvents();
        QVERIFY(watch);
        QVERIFY(p->isVisible());

        p->SetSubTitle("Step 2");
        QCOMPARE(p->subTitle(), QString("Step 2"));
        p->FormClose();
        QVERIFY(!p->isVisible());
        QTRY_VERIFY(!watch);
    }

    void translatedAtLoadButTheTitleArgumentWins()
    {
        TempHome home;
        QDir().mkpath(home.dataFolder() + "/Lang");
        QFile lang(home.dataFolder() + "/Lang/JP.TXT");
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write("[Caption]\r\nfrmProgress-Title-0=From the file\r\nfrmProgress-SubTitle-0=Please wait\r\n");
        lang.close();
        frmProgress p;
        QCOMPARE(p.title(), QString("From the file"));
        QCOMPARE(p.subTitle(), QString("Please wait"));
        p.showModeless(nullptr, "Reading", 3);
        QCOMPARE(p.title(), QString("Reading"));
        QCOMPARE(p.subTitle(), QString("Please wait"));
        p.FormClose();
    }

    void valueAboveTheMaximumRaisesIt()
    {
        TempHome home;
        frmProgress p;
        p.showModeless(nullptr, "Report", 5);
        struct Step {
            int write, value, max;
        } steps[] = {
            {3, 3, 5}, {5, 5, 5}, {1, 1, 5}, // within the range it may go back
            {9, 1, 9},                       // above: the maximum follows, the bar stays
            {9, 9, 9}, {-1, 9, 9},
        };
        for (const Step &st : steps) {
            p.setValue(st.write);
            QCOMPARE(p.Value(), st.value);
            QCOMPARE(p.Max(), st.max);
        }
        p.setMax(0); // refused: not above the minimum
        QCOMPARE(p.Max(), 9);
        p.setMax(20);
        QCOMPARE(p.Max(), 20);
        p.FormClose();
    }
};

QTEST_MAIN(tst_frmProgress)
#include "tst_frmProgress.moc"
