#include "platform/serial/SerialPortChannel.h"

#include "platform/serial/SerialSettings.h"

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

QSerialPort::Parity toQt(SerialSettings::Parity p)
{
    switch (p) {
    case SerialSettings::Parity::None: return QSerialPort::NoParity;
    case SerialSettings::Parity::Even: return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd: return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark: return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(SerialSettings::StopBits s)
{
    switch (s) {
    case SerialSettings::StopBits::One: return QSerialPort::OneStop;
    case SerialSettings::StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

void apply(QSerialPort *port, const SerialSettings &s)
{
    port->setBaudRate(s.baudRate);
    port->setParity(toQt(s.parity));
    port->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
    port->setStopBits(toQt(s.stopBits));
    port->setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

SerialPortChannel::SerialPortChannel(QObject *parent)
    : ByteChannel(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &ByteChannel::readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(static_cast<int>(e)); });
}

SerialPortChannel::~SerialPortChannel()
{
    // Closing here, while the port's signals are still connected to a
    // living object, keeps the destruction order harmless.
    m_port->disconnect(this);
    if (m_port->isOpen())
        m_port->close();
}

bool SerialPortChannel::open(const QString &path, const QString &settings, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_port->isOpen())
        return fail(QStringLiteral("%1: the channel is already open").arg(m_port->portName()));
    QString why;
    const std::optional<SerialSettings> s = SerialSettings::parse(settings, &why);
    if (!s)
        return fail(why);
    if (path.isEmpty())
        return fail(QStringLiteral("No device path"));

    m_refused.clear();
    m_pending.clear();
    m_losing = false;
    m_port->setPortName(path);
    apply(m_port, *s);
    m_port->clearError();
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError code = m_port->error();
        const QString first = m_port->errorString();
        if (code != QSerialPort::UnsupportedOperationError
            || (s->dataBits == 8 && s->parity == SerialSettings::Parity::None))
            return fail(QStringLiteral("%1: %2").arg(path, first));
        // The device cannot hold the character format: go on with 8 bits and
        // no parity rather than not at all, and say so.
        SerialSettings plain = *s;
        plain.dataBits = 8;
        plain.parity = SerialSettings::Parity::None;
        apply(m_port, plain);
        m_port->clearError();
        if (!m_port->open(QIODevice::ReadWrite))
            return fail(QStringLiteral("%1: %2").arg(path, m_port->errorString()));
        m_refused << QStringLiteral("%1: refused %2 (%3); using %4")
                         .arg(path, s->toString(), first, plain.toString());
    }
    m_port->clearError();
    return true;
}

void SerialPortChannel::close()
{
    m_pending.clear();
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialPortChannel::isOpen() const
{
    return m_port->isOpen();
}

qint64 SerialPortChannel::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return -1;
#ifdef Q_OS_UNIX
    // Straight to the device when nothing is queued before these bytes: the
    // port's own path queues them, watches for the line to take them and
    // stops watching again, two extra event-loop passes for every frame.
    qint64 done = 0;
    bool waitForLine = m_port->bytesToWrite() > 0;
    if (!waitForLine) {
        const int fd = int(m_port->handle());
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                waitForLine = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                break;
            }
        }
        if (done == bytes.size())
            return done;
    }
    // The rest waits behind what is queued and goes out as the line takes
    // it. Pushing it now would meet a full line, which the port reports as
    // a device gone; any other failure is left to the port to report.
    const qint64 n = m_port->write(bytes.constData() + done, bytes.size() - done);
    if (!waitForLine)
        m_port->flush();
    return n < 0 ? (done > 0 ? done : -1) : done + n;
#else
    const qint64 n = m_port->write(bytes);
    // Hand the bytes to the device now instead of on the next event-loop
    // pass: the reply wait should cost the device's answer time only.
    m_port->flush();
    return n;
#endif
}

QByteArray SerialPortChannel::readAll()
{
    QByteArray out;
    out.swap(m_pending);
    if (m_port->isOpen())
        out += m_port->readAll();
    return out;
}

QStringList SerialPortChannel::refusedSettings() const
{
    return m_refused;
}

void SerialPortChannel::onError(int code)
{
    const auto e = static_cast<QSerialPort::SerialPortError>(code);
    if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError)
        return;
    // Qt keeps reporting a read error on a line whose other end is gone, in
    // a tight loop, without closing: close now and report the loss once.
    if (m_losing || !m_port->isOpen())
        return;
    m_losing = true;
    const QString reason = QStringLiteral("%1: %2").arg(m_port->portName(), m_port->errorString());
    m_pending += m_port->readAll();
    m_port->close();
    m_port->clearError();
    emit lost(reason);
}
