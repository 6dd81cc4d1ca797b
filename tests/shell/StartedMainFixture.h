#pragma once
// A fresh data folder and a started main window for every test function:
// startMain() from init(), stopMain() from cleanup().
#include "MainHarness.h"
#include "library/mdlGlobals.h"
#include "support/TempHome.h"

#include <QTest>
#include <functional>
#include <memory>

class StartedMainFixture
{
protected:
    std::unique_ptr<TempHome> home;
    std::unique_ptr<MainHarness> h;

    // True when the window started up.
    bool startMain()
    {
        home = std::make_unique<TempHome>();
        resetGlobals();
        gLib().Initialize();
        h = std::make_unique<MainHarness>();
        return h->startUp();
    }
    // Closes the window and waits for the splash to go; afterSplash runs
    // then, ahead of the library and the globals being reset. False, the
    // rest left, when the splash stayed.
    bool stopMain(const std::function<void()> &afterSplash = {})
    {
        h.reset();
        // A reset puts its step on the splash, which loads it unseen.
        if (frmSplash *s = frmSplash::loaded(); s && !s->isVisible())
            delete s;
        if (!QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000))
            return false;
        if (afterSplash)
            afterSplash();
        gLib().Initialize();
        resetGlobals();
        home.reset();
        return true;
    }
};
