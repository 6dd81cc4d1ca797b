#include "link/frmComm.h"

#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "link/LinkError.h"
#include "model/mdlComm.h"
#include "platform/Codepage.h"
#include "platform/serial/ByteChannel.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPortChannel.h"

#include <QEventLoop>
#include <QList>
#include <algorithm>
#include <climits>

namespace {

constexpr int kTickMs = 10;
// An attempt never waits longer than this many time-outs in all, however the
// bytes trickle in; but never less than kMinAttemptLimitMs, which a slow
// line needs for the longest reply.
constexpr qint64 kAttemptLimitFactor = 10;
constexpr qint64 kMinAttemptLimitMs = 1000;

void logTraffic(const QByteArray &prefix, const QByteArray &bytes, qint32 level)
{
    gLog().putLog(Codepage::fromAnsi(prefix + gComm().ToLogStr(bytes)), level);
}

void logNote(const QString &text, qint32 level)
{
    gLog().putLog(text, level);
}

// The built-in simulated device's answer to one frame: STX, the frame's code
// text as sent, a canned tail chosen by code and direction, ETX, block check,
// CR LF. A read of 90 gets no answer (the empty text). Any text is accepted:
// missing fields read as empty.
QByteArray dummyReply(const QByteArray &frame, qint32 mode, const QByteArray &version)
{
    const clsComm &c = gComm();
    QByteArray text = frame;
    for (const QByteArray &ctl : {c.vbEtx, c.vbStx, c.vbEnq, QByteArray("\r"), QByteArray("\n")})
        text.replace(ctl, QByteArray());
    const QList<QByteArray> f = text.split(',');
    auto field = [&f](int i) { return i < f.size() ? f.at(i) : QByteArray(); };
    const QByteArray codeText = field(0);
    const bool write = field(1) == "1";
    const qint32 code = gLib().ToLong(QString::fromLatin1(codeText), 0);

    QByteArray tail;
    if (write) {
        tail = code == 90 ? ",1,1," + version + "," : QByteArray(",1,1,");
    } else if (code == 0) {
        tail = ",0, 2,99,  123,  234,  345,  456,";
    } else if (code == 40 || code == 50) {
        tail = ",0,2,3,4,5,6,";
    } else if (code == 41 || code == 42) {
        tail = ",0," + field(2) + ",1,40625,";
    } else if (code == 43 || code == 44) {
        tail = ",0,1,3,4,5,";
    } else if (code == 90) {
        return QByteArray();
    } else if (code == 92) {
        tail = ",0," + QByteArray::number(mode) + ",0,0,0,";
    } else if (code >= 1 && code <= 31) {
        tail = ",0,    3,    4, 5,    6, 7,8,9,10,11,12,13,14,15,16,17,18,1,2,3,";
    } else {
        tail = ",0,1,";
    }
    return c.AddBccStr(c.vbStx + codeText + tail + c.vbEtx);
}

} // namespace

frmComm::frmComm(QObject *parent)
    : QObject(parent)
{
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &frmComm::onTimeOut);
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &frmComm::onTick);

    // Not read-only: the first start writes the three defaults into the
    // program INI, where the user can find and change them.
    const QString comm = QStringLiteral("COMM");
    lTimeOut = gLib().ToLong(gLib().loadINIParam(comm, QStringLiteral("CommTimeOut(mSec)"), QStringLiteral("1000"), QString(), false), 1000);
    if (gDummyMode)
        lTimeOut = gDummyDelay;
    lRetry = gLib().ToLong(gLib().loadINIParam(comm, QStringLiteral("Retry"), QStringLiteral("3"), QString(), false), 3);
    msSettings = gLib().loadINIParam(comm, QStringLiteral("Settings"), QStringLiteral("19200,E,7,1"), QString(), false);

    m_channel = new SerialPortChannel(this);
    connectChannel();
}

frmComm::~frmComm()
{
    // The channel goes first, while this object is whole: a line closing
    // now must not call back into a half-destroyed link.
    m_channel->disconnect(this);
    delete m_channel;
}

QByteArray frmComm::Buffer() const
{
    return msBuffer;
}

void frmComm::CloseComm()
{
    if (m_channel->isOpen())
        m_channel->close();
}

void frmComm::OpenComm(qint32 lComPort)
{
    if (m_channel->isOpen())
        return;
    mlCommPort = lComPort;
    m_openError.clear();
    const QString path = portPath(lComPort);
    if (path.isEmpty()) {
        m_openError = QStringLiteral("COM%1: no such port").arg(lComPort);
        logNote(QStringLiteral("OpenComm: no device for port %1").arg(lComPort), 3);
        return;
    }
    QString why;
    if (!m_channel->open(path, msSettings, &why)) {
        // The user is shown this: the device it concerns comes first.
        m_openError = why.startsWith(path + u':') ? why : path + QStringLiteral(": ") + why;
        logNote(QStringLiteral("OpenComm: %1").arg(why), 3);
        return;
    }
    for (const QString &line : m_channel->refusedSettings())
        logNote(QStringLiteral("OpenComm: %1").arg(line), 2);
}

bool frmComm::Send(const QByteArray &sSendStr, bool BCCCheck)
{
    // The wait runs the event loop, so a click or timer could try a second
    // exchange on the same line; it would steal the first one's reply.
    if (m_inSend) {
        logTraffic("[S]Refused (an exchange is waiting):", sSendStr, 3);
        return false;
    }
    m_inSend = true;
    bool ok = false;
    for (qint64 attempt = 0; attempt <= lRetry; ++attempt) {
        logTraffic("[S]", sSendStr, 2);
        ok = TransmitOnce(sSendStr, BCCCheck);
        // Without a line, or when the caller gave up, more attempts could
        // only wait for nothing.
        if (ok || m_lineLost || Cancel)
            break;
    }
    m_inSend = false;
    return ok;
}

namespace {

// The fields of a frame from its STX on, cleaned as the checkers clean
// them; empty when text holds no STX.
QList<QByteArray> echoFields(const QByteArray &text)
{
    const qsizetype stx = text.indexOf('\x02');
    if (stx < 0)
        return {};
    QList<QByteArray> f = text.mid(stx).split(',');
    gComm().CleanRespArray(f);
    return f;
}

} // namespace

bool frmComm::answers(const QByteArray &request, const QByteArray &reply)
{
    const QList<QByteArray> req = echoFields(request);
    if (req.size() < 2 || !reply.contains('\x02'))
        return true;
    const QList<QByteArray> rep = echoFields(reply);
    if (rep.size() < 2 || rep.at(0) != req.at(0) || rep.at(1) != req.at(1))
        return false;
    // A list entry's read names its entry; a refusal (one data field) does
    // not. Elements: code, direction, the data fields, the block check.
    const bool listRead = (req.at(0) == "41" || req.at(0) == "42") && req.at(1) == "0";
    if (listRead && req.size() > 2 && rep.size() > 4)
        return rep.at(2).toInt() == req.at(2).toInt();
    return true;
}

bool frmComm::CheckBCC(const QByteArray &sMsg)
{
    if (gComm().CheckBCC(sMsg))
        return true;
    lLastErrCode = LinkError::BlockCheck;
    return false;
}

void frmComm::setChannel(ByteChannel *channel)
{
    if (!channel || m_inSend || channel == m_channel)
        return;
    m_channel->disconnect(this);
    delete m_channel;
    m_channel = channel;
    m_channel->setParent(this);
    connectChannel();
}

bool frmComm::TransmitOnce(const QByteArray &frame, bool BCCCheck)
{
    msSendFrame = frame;
    lLastErrCode = LinkError::None;
    // A late reply to an earlier attempt must not pass for this one's.
    m_channel->readAll();
    msBuffer.clear();
    Cancel = false;
    Result = false;
    m_lineLost = false;
    // Waiting starts before the frame goes out: a line may answer at once.
    Transferring = true;
    Timer1.start(std::max(lTimeOut, qint32(1)));
    m_attemptClock.start();
    if (!gDummyMode && m_channel->isOpen())
        m_channel->write(frame);

    QEventLoop loop;
    m_loop = &loop;
    m_tick.start();
    while (Transferring && !Cancel)
        loop.exec();
    m_tick.stop();
    m_loop = nullptr;
    Timer1.stop();
    Transferring = false;

    if (BCCCheck && Result)
        Result = CheckBCC(msBuffer);
    if (Result)
        logTraffic("[R]", msBuffer, 2);
    else
        logTraffic("[R]RecvError:", msBuffer, 3);
    return Result;
}

void frmComm::onReadyRead()
{
    if (!Transferring)
        return; // read (and dropped) when the next attempt starts
    const QByteArray got = m_channel->readAll();
    if (got.isEmpty())
        return;
    msBuffer += got;
    for (qsizetype end = msBuffer.indexOf("\r\n"); end >= 0; end = msBuffer.indexOf("\r\n")) {
        if (answers(msSendFrame, msBuffer.left(end + 2))) {
            Result = true;
            endWait();
            return;
        }
        // Another command's reply (a late one, or one the device misdirected):
        // not this exchange's, and it must not become the next one's.
        logTraffic("[R]Dropped:", msBuffer.left(end + 2), 3);
        msBuffer.remove(0, end + 2);
    }
    // A dropped frame gives this request no more time; only bytes that may
    // still become its reply do.
    if (msBuffer.isEmpty())
        return;
    if (msBuffer.size() >= kMaxReplyBytes) {
        msBuffer.truncate(kMaxReplyBytes);
        lLastErrCode = LinkError::TimeOut;
        logNote(QStringLiteral("Reply cut off: %1 bytes without CR LF").arg(kMaxReplyBytes), 3);
        endWait();
        return;
    }
    Timer1.start(std::max(lTimeOut, qint32(1)));
}

void frmComm::onTimeOut()
{
    if (!Transferring)
        return;
    lLastErrCode = LinkError::TimeOut;
    endWait();
    MakeDummyResponse();
}

void frmComm::onTick()
{
    if (Cancel) {
        endWait();
        return;
    }
    if (Transferring && m_attemptClock.elapsed() > attemptLimitMs()) {
        lLastErrCode = LinkError::TimeOut;
        logNote(QStringLiteral("Reply wait ended after %1 ms without CR LF").arg(m_attemptClock.elapsed()), 3);
        endWait();
    }
}

void frmComm::onLost(const QString &reason)
{
    logNote(QStringLiteral("Port lost: %1").arg(reason), 3);
    if (!Transferring)
        return;
    // What came in just before the loss may be the whole reply.
    onReadyRead();
    if (!Transferring)
        return;
    m_lineLost = true;
    lLastErrCode = LinkError::TimeOut;
    endWait();
}

void frmComm::MakeDummyResponse()
{
    if (!gDummyMode)
        return;
    msBuffer = dummyReply(msSendFrame, gDummyNo, Codepage::toAnsi(gDummyVersion));
    Result = true;
    // The canned reply is a success: the time-out that delivered it is no
    // error of this attempt.
    lLastErrCode = LinkError::None;
    endWait();
}

void frmComm::endWait()
{
    Transferring = false;
    Timer1.stop();
    if (m_loop)
        m_loop->quit();
}

void frmComm::connectChannel()
{
    connect(m_channel, &ByteChannel::readyRead, this, &frmComm::onReadyRead);
    connect(m_channel, &ByteChannel::lost, this, &frmComm::onLost);
}

int frmComm::attemptLimitMs() const
{
    const qint64 t = std::max(lTimeOut, qint32(1));
    return static_cast<int>(std::clamp(t * kAttemptLimitFactor, kMinAttemptLimitMs, qint64(INT_MAX)));
}

QString frmComm::portPath(int n) const
{
    const PortMap map([](int k) { return readCommSetting(QStringLiteral("Port%1").arg(k), QString()); });
    return map.devicePath(n);
}

// One key of section COMM of the program INI, read-only: the port
// overrides are the user's to add; nothing writes them for him.
QString frmComm::readCommSetting(const QString &key, const QString &defaultValue)
{
    clsINI ini;
    return ini.getIniData(QStringLiteral("COMM"), key, defaultValue, true);
}
