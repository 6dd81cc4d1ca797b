#pragma once
// Common ground of the wizard screens' tests: a fresh private install, the
// scripted dialogs, a stand-in owner, a settings object and one screen
// hosted in a window as in the main window's panel, active, so that focus
// changes (and so the field commits) happen as they do for a user.
#include "screens/transfer/TransferFixture.h"
#include "shell/StepScreenFixtures.h"
#include "support/ScriptedDialogs.h"

#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

namespace wizardtest {

using transfertest::installData;
using transfertest::setComm;

struct Env {
    std::unique_ptr<TempHome> home;
    ScriptedDialogs dialogs;
    FakeOwner owner;
    std::unique_ptr<clsCommonData> data;
    std::unique_ptr<QWidget> host;

    // Globals reset, a fresh install, the dialogs answered by the script,
    // a settings object in `mode` with its defaults. False when the install
    // could not be made.
    bool setUp(qint32 mode = 0)
    {
        resetGlobals();
        home = std::make_unique<TempHome>();
        if (!installData(*home))
            return false;
        gLib().Initialize();
        dialogs = ScriptedDialogs();
        owner = FakeOwner();
        gLibGui().setDialogProvider(&dialogs);
        data = std::make_unique<clsCommonData>();
        data->setDeviceMode(mode);
        data->ClearData();
        return true;
    }

    void tearDown()
    {
        host.reset();
        data.reset();
        gLibGui().setDialogProvider(nullptr);
        resetGlobals();
        home.reset();
    }

    // Puts screen (owned by the host from now on) into a shown, active
    // window, with the owner and the settings handed over.
    template <class S>
    S *show(S *screen, frmComm *link = nullptr)
    {
        host = std::make_unique<QWidget>();
        host->resize(1020, 560);
        screen->setParent(host.get());
        screen->OwnerForm = &owner;
        screen->m_DevData = data.get();
        screen->mComm = link;
        screen->resize(1000, 540);
        host->show();
        host->activateWindow();
        if (!QTest::qWaitForWindowActive(host.get()))
            qWarning("the host window did not become active");
        return screen;
    }

    // The texts of the message boxes asked so far.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : dialogs.messages)
            out << m.first;
        return out;
    }
};

// The enabled buttons of a key row, from left to right.
inline QList<QWidget *> keyRowLeftToRight(const QMap<int, QPushButton *> &row)
{
    QList<QPushButton *> keys;
    for (QPushButton *b : row)
        if (b->isEnabled())
            keys << b;
    std::sort(keys.begin(), keys.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return QList<QWidget *>(keys.begin(), keys.end());
}

// Where Tab takes the focus, `steps` times from the widget that has it.
inline QList<QWidget *> tabWalk(qsizetype steps)
{
    QList<QWidget *> walked;
    for (qsizetype i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    return walked;
}

// The width of a grid's columns 1..MaxCols together.
inline int columnsWidth(const SpreadGrid *g)
{
    int sum = 0;
    for (int c = 1; c <= g->MaxCols(); ++c)
        sum += g->colWidth(c);
    return sum;
}

} // namespace wizardtest
