// Data: the self-extracting installer. Started without arguments it
// extracts the archive appended to its own file as its configuration block
// says; "Data.run /o /h /n ARCHIVE DEST" extracts another archive unattended.
// Exit status: 0 when everything was extracted, 1 on a failure (reported on
// stderr as well), 2 when the user cancelled.
#include "installer/DataInstaller.h"
#include "installer/SelfImage.h"
#include "installer/app/DataStartUp.h"
#include "installer/app/QtInstallerUi.h"

#include <QApplication>
#include <QFileInfo>
#include <QTranslator>

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    // Before the application object: making it loads plugins already.
    const std::string ownPath = SelfImage::ownPath();
    DataStartUp::keepPluginsToTheSystem(QFileInfo(QString::fromStdString(ownPath)).path());
    QApplication app(argc, argv);
    DataStartUp::confirmPluginPaths();
    QTranslator qtTexts;
    DataStartUp::loadQtTranslations(qtTexts);
    // QApplication has taken its own options out of argv by now.
    std::vector<std::string> words(argv + 1, argv + argc);
    QtInstallerUi ui;
    DataInstaller installer(ui);
    return installer.run(words, "/proc/self/exe", ownPath);
}
