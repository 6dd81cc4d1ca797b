#pragma once
// A ByteChannel over a real serial device (or a pseudo-terminal).
//
// The settings are applied before the device is opened: a pseudo-terminal
// refuses 7 data bits and parity once it is open, but accepts them (and
// ignores them) before. A device that refuses parity or data bits at open
// is opened again without them and the refusal is listed in
// refusedSettings(). A read or resource error (device gone, other end hung
// up) closes the channel at once and emits lost().
#include "platform/serial/ByteChannel.h"

class QSerialPort;

class SerialPortChannel : public ByteChannel
{
    Q_OBJECT
public:
    explicit SerialPortChannel(QObject *parent = nullptr);
    ~SerialPortChannel() override;

    bool open(const QString &path, const QString &settings, QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override;
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    QStringList refusedSettings() const override;

private:
    void onError(int code);

    QSerialPort *m_port; // owned (child)
    QByteArray m_pending; // received just before a loss
    QStringList m_refused;
    bool m_losing = false;
};
