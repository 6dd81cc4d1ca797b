#pragma once
// A line that carries bytes both ways: what the serial link talks through.
// The real one is a serial port (SerialPortChannel); tests use a fake. The
// interface says nothing of the port library behind it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class ByteChannel : public QObject
{
    Q_OBJECT
public:
    explicit ByteChannel(QObject *parent = nullptr);
    ~ByteChannel() override;

    // Opens the device at path with a settings text such as "19200,E,7,1"
    // (baud rate, parity N/E/O/M/S, data bits 5-8, stop bits 1/1.5/2).
    // Returns false and puts the reason into *error (when given) when the
    // text is not valid, the device cannot be opened, or the channel is
    // already open (it then stays open as it was). A setting the device
    // refuses but can do without is not a failure: see refusedSettings().
    virtual bool open(const QString &path, const QString &settings, QString *error = nullptr) = 0;
    // Closes the channel and drops anything not yet read; nothing when it
    // is closed already.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Queues bytes for sending and starts sending them at once. Returns how
    // many bytes were accepted, or -1 when the channel is not open.
    virtual qint64 write(const QByteArray &bytes) = 0;
    // Everything received and not yet read, in arrival order; the empty
    // array when there is nothing (or the channel is closed). Bytes that
    // arrived just before the line was lost are still returned once.
    virtual QByteArray readAll() = 0;
    // What the last successful open() could not apply, one readable line
    // per setting (empty when all was applied). The caller logs them.
    virtual QStringList refusedSettings() const = 0;

signals:
    // New bytes can be read.
    void readyRead();
    // The line failed by itself (device unplugged, other end hung up): the
    // channel has already closed when this is emitted, once per loss.
    void lost(const QString &reason);
};
