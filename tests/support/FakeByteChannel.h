#pragma once
// A ByteChannel for unit tests of the serial link: records what is
// written, delivers what the test feeds, and can fail to open or lose the
// line on request.
#include "platform/serial/ByteChannel.h"

#include <QList>
#include <functional>

class FakeByteChannel : public ByteChannel
{
public:
    explicit FakeByteChannel(QObject *parent = nullptr);

    bool open(const QString &path, const QString &settings, QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    // Records the bytes (also when closed: then returns -1 and records
    // nothing) and calls onWrite.
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    QStringList refusedSettings() const override { return m_refused; }

    // Bytes arrive now: appended to the input and readyRead() emitted
    // before this returns. Ignored while closed, as a closed port hears
    // nothing.
    void feed(const QByteArray &bytes);
    // The same, after ms milliseconds of the event loop.
    void feedLater(const QByteArray &bytes, int ms);
    // The line goes away: the channel closes and lost(reason) is emitted.
    void loseLine(const QString &reason = QStringLiteral("line lost"));

    // Every later open() fails with this text (empty: opens succeed).
    void setOpenFailure(const QString &error) { m_openFailure = error; }
    // Reported by refusedSettings() after the next open().
    void setRefusals(const QStringList &lines) { m_nextRefused = lines; }

    // Called with each written chunk, e.g. to feed a scripted reply.
    std::function<void(const QByteArray &)> onWrite;

    QList<QByteArray> writes;  // each write() call while open
    QByteArray written() const; // all of them joined
    QString openedPath;
    QString openedSettings;
    int openCount = 0;
    int closeCount = 0;

private:
    bool m_open = false;
    QByteArray m_input;
    QString m_openFailure;
    QStringList m_refused;
    QStringList m_nextRefused;
};
