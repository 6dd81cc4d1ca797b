#pragma once
// The program's own main window with its step table, started as the
// program starts it (the data folder there, the splash gone, the window
// active), for the walks through the wizard.
#include "app/StepTable.h"
#include "library/clsLibrary.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace wizardtest {

// False when the window did not come up ready for input.
inline bool startMainWindow(std::unique_ptr<frmMain> &main)
{
    QDir().mkpath(mdlMain::getUserDataFolder());
    gLib().saveINIParam("SYSTEM", "Version", mdlMain::getAppVersion());
    main = std::make_unique<frmMain>();
    putScreens(*main);
    main->show();
    main->Initialize();
    if (!QTest::qWaitFor([&main] { return main->isEnabled() && !frmSplash::loaded(); }, 3000))
        return false;
    main->activateWindow();
    return QTest::qWaitForWindowActive(main.get());
}

// False when the splash outlived the window.
inline bool stopMainWindow(std::unique_ptr<frmMain> &main)
{
    main.reset();
    return QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000);
}

} // namespace wizardtest
