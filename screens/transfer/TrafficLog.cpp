#include "TrafficLog.h"

#include "model/clsComm.h"
#include "platform/Codepage.h"

#include <QPlainTextEdit>

TrafficLog::TrafficLog(QPlainTextEdit *text, QObject *parent)
    : QObject(parent)
    , m_text(text)
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &TrafficLog::flush);
}

void TrafficLog::start(const QByteArray &line)
{
    m_lines = QStringList{Codepage::fromAnsi(clsComm().ToLogStr(line))};
    flush();
}

void TrafficLog::add(const QByteArray &line)
{
    addText(Codepage::fromAnsi(clsComm().ToLogStr(line)));
}

void TrafficLog::addText(const QString &line)
{
    m_lines << line;
    if (!m_refresh.isActive())
        m_refresh.start();
}

void TrafficLog::flush()
{
    m_refresh.stop();
    if (!m_text)
        return;
    QString all;
    qsizetype size = 0;
    for (const QString &l : m_lines)
        size += l.size() + 1;
    all.reserve(size);
    for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) {
        if (!all.isEmpty())
            all += u'\n';
        all += *it;
    }
    m_text->setPlainText(all);
}
