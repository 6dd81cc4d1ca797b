#pragma once
// The set-up both send benchmarks share: a private data folder with the
// shipped data set and language files, the device simulator on a
// pseudo-terminal as COM1, the link, and the send step showing the largest
// configuration (31 instruments in Simple R/W mode, 200 + 200 list
// entries). Make it after the QApplication.
#include "screens/transfer/TransferFixture.h"

#include "Kv4dSim.h"
#include "link/frmComm.h"
#include "model/clsCommonData.h"
#include "screens/transfer/uscSend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>

namespace sendbench {

struct SendBench
{
    TempHome home;
    Kv4dSim sim;
    std::unique_ptr<frmComm> link;
    std::unique_ptr<clsCommonData> data;
    std::unique_ptr<uscSend> screen;
    int frames = 0; // what one send sends

    // The device paced at `baud` (0: it answers at once). False, with the
    // reason on stderr, when something could not be set up.
    bool setUp(int baud)
    {
        using namespace transfertest;
        resetGlobals();
        if (!installData(home) || !installLanguageFiles()) {
            std::fprintf(stderr, "the data set could not be installed\n");
            return false;
        }
        QString why;
        if (!sim.start(&why)) {
            std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(why));
            return false;
        }
        sim.setBaudRate(baud);
        setComm("Port1", sim.slavePath());
        link = std::make_unique<frmComm>();
        link->mlCommPort = 1;
        data = sampleConfig(kSimple, 31);
        frames = int(sendFrames(*data).size());
        screen = std::make_unique<uscSend>();
        screen->m_DevData = data.get();
        screen->mComm = link.get();
        screen->resize(1020, 480);
        screen->show();
        // Painted once before the first send, as a user sees the screen
        // before pressing its key.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return true;
    }

private:
    // As a user's data folder holds them: the status line looks up its
    // texts there on every frame.
    bool installLanguageFiles()
    {
        const QDir from(sourceDir() + QStringLiteral("/data/Lang"));
        const QString to = home.dataFolder() + QStringLiteral("/Lang");
        if (!QDir().mkpath(to))
            return false;
        for (const QString &name : from.entryList(QDir::Files))
            if (!QFile::copy(from.filePath(name), to + u'/' + name))
                return false;
        return true;
    }
};

} // namespace sendbench
