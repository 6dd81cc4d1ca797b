#include "library/mdlGlobals.h"
#include "platform/PrivateProfile.h"
#include "shell/frmSplash.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>
#include <QtTest>
#include <memory>

class tst_frmSplash : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempHome> m_home;

    QString ini() const { return m_home->dataFolder() + "/Tarnix.ini"; }

private slots:
    void init()
    {
        m_home = std::make_unique<TempHome>();
        QDir().mkpath(m_home->dataFolder());
        resetGlobals();
    }

    void cleanup()
    {
        delete frmSplash::loaded();
        QVERIFY(!frmSplash::loaded());
        m_home.reset();
    }

    void fadeStepsUpToFullOpacity()
    {
        int level = 0;
        QList<int> applied;
        int opaqueAt = -1;
        for (int tick = 1; tick <= 30; ++tick) {
            const frmSplash::FadeStep s = frmSplash::fadeStep(level);
            applied << s.applied;
            level = s.next;
            if (s.opaque && opaqueAt < 0)
                opaqueAt = tick;
            if (tick < 26)
                QVERIFY(!s.opaque);
        }
        QCOMPARE(opaqueAt, 26);
        for (int tick = 1; tick <= 25; ++tick)
            QCOMPARE(applied[tick - 1], tick * 10);
        for (int tick = 26; tick <= 30; ++tick)
            QCOMPARE(applied[tick - 1], 255);
    }

    void fadeEndIntervalFromTheSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("interval");
        QTest::newRow("designed") << "3300" << 3300;
        QTest::newRow("shorter") << "500" << 500;
        QTest::newRow("blanks") << " 800 " << 800;
        QTest::newRow("not a number") << "abc" << 3300;
        QTest::newRow("negative") << "-5" << 3300;
        QTest::newRow("zero") << "0" << 3300;
        QTest::newRow("too long for a timer") << "70000" << 3300;
    }

    void fadeEndIntervalFromTheSetting()
    {
        QFETCH(QString, stored);
        QFETCH(int, interval);
        QCOMPARE(frmSplash::splashTimerInterval(stored), interval);
        QVERIFY(PrivateProfile::writeString(ini(), "SYSTEM", "SplashTimer(mSec)", stored));
        QCOMPARE(frmSplash::instance()->fadeEndInterval(), interval);
    }

    void missingSettingIsWrittenBack()
    {
        QVERIFY(!PrivateProfile::readString(ini(), "SYSTEM", "SplashTimer(mSec)"));
        frmSplash *s = frmSplash::instance();
        QCOMPARE(s->fadeEndInterval(), 3300);
        QCOMPARE(PrivateProfile::readString(ini(), "SYSTEM", "SplashTimer(mSec)").value_or(""), QString("3300"));
    }

    void valueNeverGoesBackAndRaisesTheMaximum()
    {
        frmSplash *s = frmSplash::instance();
        QVERIFY(!s->isVisible());
        QVERIFY(!s->barVisible());
        s->setMax(5);
        QCOMPARE(s->Max(), 5);
        struct Step {
            int write, value, max;
        } steps[] = {
            {1, 1, 5}, {2, 2, 5}, {5, 5, 5},
            {3, 5, 5},   // never back
            {5, 5, 5},
            {8, 5, 8},   // above the maximum: the maximum follows, the bar stays
            {6, 6, 8},
            {-4, 6, 8},
        };
        for (const Step &st : steps) {
            s->setValue(st.write);
            QCOMPARE(s->Value(), st.value);
            QCOMPARE(s->Max(), st.max);
        }
        QVERIFY(s->barVisible());
        QVERIFY2(!s->isVisible(), "writing the value loads, never shows");
        s->setMax(4);
        QCOMPARE(s->Value(), 0);
        QCOMPARE(s->Max(), 4);
        s->setMax(-5); // refused; the bar keeps its range
        QCOMPARE(s->Max(), 4);
        s->setValue(1);
        QCOMPARE(s->Value(), 1);
    }

    void captionLoadsWithoutShowing()
    {
        QVERIFY(!frmSplash::loaded());
        frmSplash::instance()->setCap("UserDataDeleting");
        frmSplash *s = frmSplash::loaded();
        QVERIFY(s);
        QVERIFY(!s->isVisible());
        QVERIFY(s->captionVisible());
        QCOMPARE(s->caption(), QString("UserDataDeleting"));
        s->SetSubTitle("Loading");
        QCOMPARE(s->caption(), QString("Loading"));
        QCOMPARE(frmSplash::instance(), s);
    }

    void fadesInThenEndsTheFadePhaseOnce()
    {
        QVERIFY(PrivateProfile::writeString(ini(), "SYSTEM", "SplashTimer(mSec)", "200"));
        frmSplash *s = frmSplash::instance();
        QVERIFY(s->isFading());
        QCOMPARE(s->windowOpacity(), 0.0);
        s->showModeless();
        QTRY_VERIFY_WITH_TIMEOUT(s->windowOpacity() > 0.0, 1000);
        QVERIFY(s->windowOpacity() < 1.0);
        // 26 ticks of 50 ms, then the 200 ms of the fade phase's end.
        QElapsedTimer t;
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(!s->isFading(), 4000);
        QCOMPARE(s->windowOpacity(), 1.0);
        QVERIFY(s->isVisible());
    }

    // The owner of a shown splash takes no input, yet nothing in it reads
    // as disabled: the program's own checks of its controls go on as usual.
    void formCloseUnloadsOneSecondLaterAndFreesTheOwner()
    {
        QWidget owner;
        auto *button = new QPushButton("F7", &owner);
        button->setGeometry(10, 10, 80, 30);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        owner.show();
        frmSplash *s = frmSplash::instance();
        s->showModeless(&owner);
        QVERIFY(s->isVisible());
        QVERIFY(s->isFading());
        auto tryInput = [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_Space);
        };
        tryInput();
        QCOMPARE(clicks, 0);
        QVERIFY(s->blocksInputTo(&owner));
        QVERIFY(s->blocksInputTo(button));
        QVERIFY(owner.isEnabled());
        QVERIFY(button->isEnabled());

        QPointer<frmSplash> watch(s);
        QElapsedTimer t;
        t.start();
        s->FormClose();
        s->FormClose(); // a second call does not put the close off
        QTest::qWait(700);
        QVERIFY(watch);
        tryInput();
        QCOMPARE(clicks, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!watch, 2000);
        QVERIFY2(t.elapsed() >= 950 && t.elapsed() < 1800, qPrintable(QString::number(t.elapsed())));
        tryInput();
        QCOMPARE(clicks, 2);
        QVERIFY(!frmSplash::loaded());
        // The next use loads a fresh splash.
        QVERIFY(frmSplash::instance() != nullptr);
    }

    void ownerIsFreedWhateverEndsTheSplash()
    {
        QWidget owner;
        auto *button = new QPushButton("F7", &owner);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        owner.show();
        frmSplash::instance()->showModeless(&owner);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        delete frmSplash::loaded();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // Another window (a message box the start shows) is not the owner's.
    void otherWindowsKeepTheirInput()
    {
        QWidget owner, other;
        auto *button = new QPushButton("OK", &other);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        owner.show();
        other.show();
        frmSplash::instance()->showModeless(&owner);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(!frmSplash::loaded()->blocksInputTo(&other));
    }
};

QTEST_MAIN(tst_frmSplash)
#include "tst_frmSplash.moc"
