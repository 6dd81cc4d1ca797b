#pragma once
// The main window with small stand-in screens in every slot of the step
// table, for the tests of navigation, titles, closing and hand-over.
#include "LogRecords.h"
#include "StepScreenFixtures.h"
#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlMain.h"

#include <QDir>
#include <QTest>
#include <QTimer>

// Answers the message boxes the main window shows (a modal box would stop
// the test) and keeps what they said; every other dialog is cancelled.
struct RecordedMessages : DialogProvider {
    struct Message {
        QString prompt, title;
        qint32 buttons;
    };
    QList<Message> messages;

    FileAnswer askFile(const FileRequest &) override { return {}; }
    std::optional<QString> askFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<QColor> askColor(QWidget *, QList<QColor> &) override { return {}; }
    std::optional<QFont> askFont(QWidget *, const QFont &) override { return {}; }
    int askMessage(QWidget *, const QString &prompt, qint32 buttons, const QString &title) override
    {
        messages.append({prompt, title, buttons});
        return 1;
    }
};

struct MainHarness {
    RecordedMessages dialogs;
    frmMain main;
    ButtonScreen *start, *mode, *common, *commonS, *devices, *conf, *confS;
    ListScreen *list;
    StandInTransfer *send, *recv;
    QTimer finisher;

    MainHarness()
    {
        gLibGui().setDialogProvider(&dialogs);
        start = new ButtonScreen("uscStart", 0, {7, 10, 98, 99});
        start->mapStandardKeys(false);
        mode = plain("uscMode", 1);
        common = plain("uscCommon", 2);
        commonS = plain("uscCommonS", 2);
        devices = plain("uscDevices", 3);
        conf = confirmation("uscConf");
        confS = confirmation("uscConfS");
        list = new ListScreen;
        send = new StandInTransfer("uscSendTest", 7);
        recv = new StandInTransfer("uscRecvTest", 5);

        for (int m : {0, 1, 2}) {
            main.setStepScreen(10 * m + 0, start);
            main.setStepScreen(10 * m + 1, mode);
            main.setStepScreen(10 * m + 2, m == 1 ? commonS : common);
            main.setStepScreen(10 * m + 3, devices);
            main.setStepScreen(10 * m + 8, recv);
        }
        main.setStepScreen(4, conf);
        main.setStepScreen(5, send);
        main.setStepScreen(14, list);
        main.setStepScreen(15, list);
        main.setStepScreen(16, confS);
        main.setStepScreen(17, send);
        main.setStepScreen(24, conf);
        main.setStepScreen(25, send);

        // Ends every transfer as soon as the test has had its look, so that
        // a step change into a transfer step returns.
        finisher.setInterval(20);
        QObject::connect(&finisher, &QTimer::timeout, [this] {
            send->finish();
            recv->finish();
        });
    }

    ~MainHarness() { gLibGui().setDialogProvider(nullptr); }

    // Shows the window (its load), runs Initialize and waits until the
    // splash has gone and the window takes input again. The stored version
    // is the program's own, so the data folder is left alone.
    bool startUp()
    {
        QDir().mkpath(mdlMain::getUserDataFolder());
        gLib().saveINIParam("SYSTEM", "Version", mdlMain::getAppVersion());
        main.show();
        main.Initialize();
        return QTest::qWaitFor([this] { return main.isEnabled() && !frmSplash::loaded(); }, 3000);
    }

    ButtonScreen *current() const { return static_cast<ButtonScreen *>(main.stepScreen(main.NowIndex())); }

    // Raises code on the screen now shown, with transfers ended at once.
    void raise(int code)
    {
        finisher.start();
        emit current()->ToNextPage(code);
        finisher.stop();
    }

    // Back to step 0 of the given mode.
    void home(int lMode)
    {
        for (int i = 0; i < 10 && main.NowIndex() % 10 != 0; ++i)
            raise(6);
        main.m_DevData.setDeviceMode(lMode);
        main.RefreshForm();
    }

    QStringList mainLog() const { return logRecords(main.mLog.LogPath() + main.mLog.LogFileName()); }

private:
    ButtonScreen *plain(const QString &name, int stepNo)
    {
        auto *s = new ButtonScreen(name, stepNo, {6, 7, 10});
        s->mapStandardKeys();
        return s;
    }
    ButtonScreen *confirmation(const QString &name)
    {
        auto *s = new ButtonScreen(name, 6, {1, 3, 6, 8, 10});
        s->mapStandardKeys();
        for (int k : {1, 3, 8})
            s->setFunctionKey(k, s->button(k));
        return s;
    }
};
