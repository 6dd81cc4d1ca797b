#pragma once
// A private home and data folder for one test: HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME and TMPDIR point into a fresh temporary folder for the
// object's lifetime and are restored afterwards. Tests never see the user's
// real data folder.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    // $XDG_DATA_HOME/Tarnix, the per-user data folder the program uses.
    QString dataFolder() const;
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;
    void set(const char *name, const QByteArray &value);
};

// Source tree root (for fixtures) and the folder the built programs sit in.
QString sourceDir();
QString binDir();
