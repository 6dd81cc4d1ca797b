// A Qt plugin that Data must never load: placed beside a copy of Data, it
// writes the file named by PLANTED_PLUGIN_MARKER the moment it is loaded,
// before Qt has even asked it for anything.
#include <QObject>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>

namespace {

struct Marker
{
    Marker()
    {
        const char *path = std::getenv("PLANTED_PLUGIN_MARKER");
        if (!path)
            return;
        if (FILE *f = std::fopen(path, "w")) {
            std::fputs("loaded\n", f);
            std::fclose(f);
        }
    }
} marker;

} // namespace

// Announced as a platform theme ("gtk3", what a GNOME desktop asks for).
class PlantedPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "planted.json")
};

#include "PlantedPlugin.moc"
