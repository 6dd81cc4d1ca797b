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

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <algorithm>
#include <climits>

namespace {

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
    m_attemptLimit.setSingleShot(true);
    m_attemptLimit.setTimerType(Qt::PreciseTimer);
    connect(&m_attemptLimit, &QTimer::timeout, this, &frmComm::onAttemptLimit);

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

frmComm::CancelFlag &frmComm::CancelFlag::operator=(bool on)
{
    m_on = on;
    // The wait sleeps until something happens: setting the flag is an event.
    // (Set from a slot the wait dispatched, the wait looks at it anyway.)
    if (on && m_link->m_waiting)
        if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
            d->wakeUp();
    return *this;
}

void frmComm::forgetOwed()
{
    m_owed = 0;
    m_owedFor.clear();
    m_afterReply.clear();
}

void frmComm::CloseComm()
{
    forgetOwed();
    if (m_channel->isOpen())
        m_channel->close();
}

void frmComm::OpenComm(qint32 lComPort)
{
    if (m_channel->isOpen())
        return;
    mlCommPort = lComPort;
    m_openError.clear();
    forgetOwed();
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
    if (!settle()) {
        m_inSend = false;
        return false;
    }
    for (qint64 attempt = 0; attempt <= lRetry; ++attempt) {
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

// The fields of the text last asked for, kept: a request is matched against
// every line that comes while it waits, and the reply taken is matched twice
// (as this exchange's, and against what is owed).
class LastFields
{
public:
    const QList<QByteArray> &of(const QByteArray &text)
    {
        if (!m_valid || text != m_text) {
            m_fields = echoFields(text);
            m_text = text;
            m_valid = true;
        }
        return m_fields;
    }

private:
    QByteArray m_text;
    QList<QByteArray> m_fields;
    bool m_valid = false;
};

} // namespace

bool frmComm::answers(const QByteArray &request, const QByteArray &reply)
{
    thread_local LastFields requests, replies;
    const QList<QByteArray> &req = requests.of(request);
    if (req.size() < 2 || !reply.contains('\x02'))
        return true;
    const QList<QByteArray> &rep = replies.of(reply);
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
    consumeStale(m_channel->readAll());
    msBuffer.clear();
    Cancel = false;
    Result = false;
    m_lineLost = false;
    // Waiting starts before the frame goes out: a line may answer at once.
    Transferring = true;
    armWait();
    if (!gDummyMode && m_channel->isOpen()) {
        if (m_owedFor != frame) {
            m_owedFor = frame;
            m_owed = 0;
        }
        ++m_owed;
        m_channel->write(frame);
    }
    // Logged once the frame is on its way: the line need not wait for the
    // log.
    logTraffic("[S]", frame, 2);

    waitLoop(Transferring);
    m_attemptLimit.stop();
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

void frmComm::armWait()
{
    Timer1.start(std::max(lTimeOut, qint32(1)));
    m_attemptLimit.start(attemptLimitMs());
    m_attemptClock.start();
}

void frmComm::waitLoop(const bool &waiting)
{
    // One dispatch at a time, the flags looked at after each: whatever ends
    // the wait (a reply, a time-out, a lost line, a cancel) comes through a
    // slot this loop dispatched. A QEventLoop would need quit(), which writes
    // the dispatcher's wake-up and costs one more pass of the loop for every
    // reply.
    const bool outer = m_waiting;
    m_waiting = true;
    while (waiting && !Cancel)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_waiting = outer;
}

bool frmComm::takeOwedReply(const QByteArray &line)
{
    if (m_owed <= 0 || !answers(m_owedFor, line))
        return false;
    --m_owed;
    return true;
}

void frmComm::dropWholeLines(QByteArray &buffer)
{
    for (qsizetype end = buffer.indexOf("\r\n"); end >= 0; end = buffer.indexOf("\r\n")) {
        const QByteArray line = buffer.left(end + 2);
        takeOwedReply(line);
        logTraffic("[R]Dropped:", line, 3);
        buffer.remove(0, end + 2);
    }
}

void frmComm::consumeStale(const QByteArray &bytes)
{
    QByteArray stale = m_afterReply + bytes;
    m_afterReply.clear();
    dropWholeLines(stale);
    if (!stale.isEmpty())
        logTraffic("[R]Dropped:", stale, 3);
}

bool frmComm::settle()
{
    if (m_owed <= 0 || gDummyMode || !m_channel->isOpen()) {
        // Whatever came behind the last reply is logged as the next
        // attempt starts.
        m_owed = 0;
        return true;
    }
    // What came behind the reply taken, or since, may already be the owed
    // reply.
    consumeStale(m_channel->readAll());
    if (m_owed <= 0)
        return true;
    logNote(QStringLiteral("Waiting for %1 more reply(s) to a repeated frame").arg(m_owed), 2);
    m_settleBuffer.clear();
    m_settling = true;
    m_lineLost = false;
    Cancel = false;
    armWait();
    waitLoop(m_settling);
    m_settling = false;
    m_attemptLimit.stop();
    Timer1.stop();
    if (!m_settleBuffer.isEmpty())
        logTraffic("[R]Dropped:", m_settleBuffer, 3);
    m_settleBuffer.clear();
    // Whatever is still owed did not come within the quiet time; the line
    // is taken as clear.
    m_owed = 0;
    if (Cancel) {
        lLastErrCode = LinkError::None;
        return false;
    }
    if (m_lineLost) {
        // No frame can go out any more: the request fails as a lost line's
        // attempt would.
        lLastErrCode = LinkError::TimeOut;
        msBuffer.clear();
        logTraffic("[R]RecvError:", msBuffer, 3);
        return false;
    }
    return true;
}

void frmComm::onReadyRead()
{
    if (m_settling) {
        m_settleBuffer += m_channel->readAll();
        dropWholeLines(m_settleBuffer);
        if (m_owed <= 0) {
            m_settling = false;
            return;
        }
        if (m_settleBuffer.size() >= kMaxReplyBytes)
            m_settleBuffer.clear();
        Timer1.start(std::max(lTimeOut, qint32(1)));
        return;
    }
    if (!Transferring)
        return; // read (and dropped) when the next attempt starts
    const QByteArray got = m_channel->readAll();
    if (got.isEmpty())
        return;
    msBuffer += got;
    for (qsizetype end = msBuffer.indexOf("\r\n"); end >= 0; end = msBuffer.indexOf("\r\n")) {
        if (answers(msSendFrame, msBuffer.left(end + 2))) {
            takeOwedReply(msBuffer.left(end + 2));
            // A second copy of this reply behind it is one the device owes
            // nobody; it is consumed before the next request goes out.
            m_afterReply = msBuffer.mid(end + 2);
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
    if (m_settling) {
        m_settling = false;
        return;
    }
    if (!Transferring)
        return;
    lLastErrCode = LinkError::TimeOut;
    endWait();
    MakeDummyResponse();
}

void frmComm::onAttemptLimit()
{
    if (m_settling) {
        m_settling = false;
        return;
    }
    if (Transferring) {
        lLastErrCode = LinkError::TimeOut;
        logNote(QStringLiteral("Reply wait ended after %1 ms without CR LF").arg(m_attemptClock.elapsed()), 3);
        endWait();
    }
}

void frmComm::onLost(const QString &reason)
{
    logNote(QStringLiteral("Port lost: %1").arg(reason), 3);
    // Nothing owed on a line that is gone can come on the next one.
    forgetOwed();
    if (m_settling) {
        m_lineLost = true;
        m_settling = false;
        return;
    }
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
