#include "HandOver.h"

#include "clsINI.h"
#include "platform/LosslessText.h"
#include "platform/PrivateProfile.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const QString kSection = QStringLiteral("SYSTEM");
const QString kKey = QStringLiteral("COMMAND");
constexpr int kLookMs = 50;

QString programIni()
{
    const clsINI ini;
    return ini.IniPath() + ini.IniFileName();
}

} // namespace

HandOver::HandOver() : m_file(programIni()) {}

HandOver::HandOver(const QString &iniFile) : m_file(iniFile) {}

bool HandOver::post(const QString &commandLine, int waitMs)
{
    m_error.clear();
    const QString stored = LosslessText::encode(commandLine);
    QElapsedTimer clock;
    clock.start();
    PrivateProfile file(m_file);
    for (;;) {
        bool written = false;
        if (!file.replaceString(kSection, kKey, QString(), stored, &written)) {
            m_error = file.errorString();
            return false;
        }
        if (written)
            return true;
        if (clock.elapsed() >= waitMs) {
            m_error = QStringLiteral("the running copy did not take the previous command line from %1 within %2 s")
                          .arg(m_file)
                          .arg(waitMs / 1000.0);
            return false;
        }
        QThread::msleep(kLookMs);
    }
}

QString HandOver::take()
{
    m_error.clear();
    PrivateProfile file(m_file);
    const QString stored = file.readString(kSection, kKey).value_or(QString());
    if (!file.errorString().isEmpty()) {
        m_error = file.errorString();
        return QString();
    }
    if (stored.isEmpty())
        return QString();
    bool cleared = false;
    if (!file.replaceString(kSection, kKey, stored, QStringLiteral(" "), &cleared)) {
        m_error = file.errorString();
        return QString();
    }
    // Not cleared: another writer replaced it after the read. What was read
    // is ours all the same; the new text waits for the next look.
    return LosslessText::decode(stored).trimmed();
}
