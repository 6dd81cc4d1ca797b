// tarnix: the command line is taken before QApplication takes the Qt
// options out of it; then mdlMain::Main decides between handing it to a
// running copy and starting. It shows the main window made here, with every
// step screen in its slots, and calls its Initialize.
#include "StepTable.h"
#include "library/gui/PaintThreads.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const QString commandLine = mdlMain::commandLineFromArgs(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnix");
    PaintThreads::limit();
    mdlMain::setMainWindow(
        [] {
            auto *w = new frmMain;
            putScreens(*w);
            return w;
        },
        [](QWidget *w) {
            if (auto *main = qobject_cast<frmMain *>(w))
                main->Initialize();
        });
    return mdlMain::Main(commandLine);
}
