#include "FakeByteChannel.h"

#include <QTimer>

FakeByteChannel::FakeByteChannel(QObject *parent)
    : ByteChannel(parent)
{
}

bool FakeByteChannel::open(const QString &path, const QString &settings, QString *error)
{
    if (m_open) {
        if (error)
            *error = QStringLiteral("already open");
        return false;
    }
    if (!m_openFailure.isEmpty()) {
        if (error)
            *error = m_openFailure;
        return false;
    }
    m_open = true;
    m_input.clear();
    openedPath = path;
    openedSettings = settings;
    m_refused = m_nextRefused;
    ++openCount;
    return true;
}

void FakeByteChannel::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    ++closeCount;
}

qint64 FakeByteChannel::write(const QByteArray &bytes)
{
    if (!m_open)
        return -1;
    writes << bytes;
    if (onWrite)
        onWrite(bytes);
    return bytes.size();
}

QByteArray FakeByteChannel::readAll()
{
    QByteArray out;
    out.swap(m_input);
    return out;
}

void FakeByteChannel::feed(const QByteArray &bytes)
{
    if (!m_open)
        return;
    m_input += bytes;
    emit readyRead();
}

void FakeByteChannel::feedLater(const QByteArray &bytes, int ms)
{
    // Tied to this object: a channel destroyed first gets nothing.
    QTimer::singleShot(ms, this, [this, bytes] { feed(bytes); });
}

void FakeByteChannel::loseLine(const QString &reason)
{
    if (!m_open)
        return;
    m_open = false;
    ++closeCount;
    emit lost(reason);
}

QByteArray FakeByteChannel::written() const
{
    QByteArray all;
    for (const QByteArray &w : writes)
        all += w;
    return all;
}
