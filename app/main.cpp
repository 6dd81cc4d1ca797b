// tarnix: the command line is taken before QApplication takes the Qt
// options out of it; then mdlMain::Main decides between handing it to a
// running copy and starting. Until the main window lands, a plain window
// stands in for it.
#include "shell/mdlMain.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    const QString commandLine = mdlMain::commandLineFromArgs(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarnix");
    mdlMain::setMainWindow(
        [] {
            auto *w = new QMainWindow;
            w->setWindowTitle("Tarnix");
            return w;
        },
        [](QWidget *) {});
    return mdlMain::Main(commandLine);
}
