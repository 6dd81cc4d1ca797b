#pragma once
// The serial link to the KV4D: one frame out, one reply back, with retries,
// a reply time-out and the traffic log. Not a window, despite its name: the
// main window makes the one instance at start-up and hands it to every step
// screen.
//
// The port is a ByteChannel (a serial port unless a test sets another).
// Port numbers 1..16 (COM1..COM16) map to devices through the program INI,
// section "COMM", key "Port" & n, when it holds one, else through the
// machine's serial devices (PortMap).
//
// The reply wait runs a local event loop, so timers, user input and
// repaints go on while Send waits; it wakes only when bytes arrive, a
// time-out falls due or Cancel is set, never on a polling tick. Every
// attempt has an upper bound: CommTimeOut(mSec) without new data, a cap on
// bytes received without CR LF, and an overall limit per attempt, so a
// chattering or garbled line cannot hold a transfer.
//
// A reply counts only when it answers the frame sent: a complete frame
// (STX through CR LF) whose echoed command code or direction differ from
// the request's, or, for a list-entry read (41, 42), whose entry index
// differs, is logged as "[R]Dropped:" and removed, and the wait goes on
// within the same bounds. So a reply that comes later than its time-out
// cannot pass for the reply to a later command. A received line without
// STX is no frame with an echo to compare; it ends the wait as before and
// is judged by the block check or the caller's checker.
//
// Some replies cannot be told apart by their content (a list-entry write's
// reply carries no entry number), so the link also counts: every frame
// written may still be answered once. When a request was sent more than
// once (an attempt timed out and was repeated), the replies still owed to
// it are waited for before the next frame goes out: the next Send first
// consumes them (logged as "[R]Dropped:") or waits until the line has been
// quiet for the reply time-out. So a late or repeated reply is never taken
// for a later request's, and a refusal stays with the frame it refuses.
//
// With the start switch "/dm" (gDummyMode) nothing is written to the port:
// every frame is answered by a built-in simulated device after the "/ds"
// delay, reporting gDummyNo as its mode and gDummyVersion as its version.
//
// Single-threaded: everything belongs to the thread that made the object.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class ByteChannel;

class frmComm : public QObject
{
    Q_OBJECT
public:
    // A received text without CR LF is cut off at this many bytes. The
    // longest reply the device sends is about a tenth of it.
    static constexpr qsizetype kMaxReplyBytes = 1024;

    // Reads COMM/CommTimeOut(mSec) ("1000"), COMM/Retry ("3") and
    // COMM/Settings ("19200,E,7,1") from the program INI; in simulated-device
    // mode the time-out is gDummyDelay instead. The port stays closed. The
    // channel is a serial port owned by this object.
    explicit frmComm(QObject *parent = nullptr);
    ~frmComm() override;

    // True while an attempt waits for its reply.
    bool Transferring = false;
    // Reply time-out in ms, counted from the attempt's start or the last
    // bytes received; 0 or less counts as 1 ms.
    qint32 lTimeOut = 1000;
    // How often a failed attempt is repeated: lRetry + 1 attempts; below 0,
    // none.
    qint32 lRetry = 3;
    // A flag that wakes the reply wait when it is set, so a cancel ends the
    // wait at once although the wait does not poll.
    class CancelFlag
    {
    public:
        explicit CancelFlag(frmComm *link)
            : m_link(link)
        {
        }
        CancelFlag(const CancelFlag &) = delete;
        CancelFlag &operator=(const CancelFlag &) = delete;
        CancelFlag &operator=(bool on);
        operator bool() const { return m_on; }

    private:
        frmComm *m_link;
        bool m_on = false;
    };
    // Set True (e.g. from a close request) to end the current attempt; Send
    // then returns False with lLastErrCode 0 and makes no further attempt.
    // Each attempt puts it back to False when it starts.
    CancelFlag Cancel{this};
    // The current attempt has a complete reply (and, when asked, a correct
    // block check).
    bool Result = false;
    // The port number last opened by OpenComm (0 before).
    qint32 mlCommPort = 0;
    // Error of the last attempt: 0 none (or cancelled), 2 block-check
    // mismatch, 6 time-out (also: no reply because the port is closed, could
    // not be opened or went away, or the reply was cut off). LinkError names
    // them.
    qint32 lLastErrCode = 0;

    // What the last attempt received, as it arrived: a complete reply up to
    // and including CR LF (and anything after it in the same arrival), a
    // partial text after a time-out (at most kMaxReplyBytes), or the
    // simulated device's reply. A copy the caller owns.
    QByteArray Buffer() const;

    // Closes the port when it is open; otherwise nothing. Replies still owed
    // to frames sent before are forgotten: the next port session starts
    // clean.
    void CloseComm();
    // When the port is closed: mlCommPort = lComPort and the port's device
    // is opened with the settings read at load. When it is open: nothing,
    // the open port keeps its number. A port that cannot be opened (no such
    // device, in use, a number outside 1..16) is logged and stays closed;
    // exchanges then end in time-outs; errorString() says why.
    void OpenComm(qint32 lComPort);
    // Why the last OpenComm left the port closed: the device path and the
    // system's reason ("/dev/ttyUSB0: Permission denied"), or "COM<n>: ..."
    // when the number names no device. Empty after an OpenComm that opened
    // the port (or found it open).
    QString errorString() const { return m_openError; }
    // True when `reply` (a received line through CR LF) may be the answer to
    // `request`: it is no frame (no STX), or it echoes the request's code
    // and direction and, for a list-entry read, its entry index (a reply
    // with a single data field, a refusal, carries no index to compare).
    // A request that is no frame matches anything.
    static bool answers(const QByteArray &request, const QByteArray &reply);

    // Sends the frame and waits for the reply, up to lRetry + 1 attempts
    // with no pause between them; True when an attempt succeeded. With
    // BCCCheck an attempt succeeds only when its reply passes CheckBCC.
    // Before the first attempt, replies still owed to the previous request
    // (see above) are consumed, or the line is waited on until it has been
    // quiet for lTimeOut ms.
    // False when every attempt failed (lLastErrCode gives the reason), when
    // the port went away during an attempt (no further attempt is made),
    // when an attempt was cancelled, when lRetry is below 0, or at once when
    // called while another Send is waiting (which it leaves alone). Every
    // attempt is logged to gLog(): "[S]" & the frame before it, "[R]" & the
    // reply after a success, "[R]RecvError:" & what arrived after a failure.
    bool Send(const QByteArray &sSendStr, bool BCCCheck = false);
    // True when sMsg is its text up to the first ETX followed by that
    // text's block check and CR LF, and nothing else; on False lLastErrCode
    // becomes 2.
    bool CheckBCC(const QByteArray &sMsg);

    // Replaces the channel (for tests, or another kind of line); this object
    // takes ownership and deletes the old one. Ignored for nullptr and
    // while Send runs. The new channel should be closed.
    void setChannel(ByteChannel *channel);
    // The channel in use; owned by this object, never null.
    ByteChannel *channel() const { return m_channel; }

private:
    bool TransmitOnce(const QByteArray &frame, bool BCCCheck);
    bool settle();
    void forgetOwed();
    void consumeStale(const QByteArray &bytes);
    // Every complete line at the front of buffer is logged as dropped (an
    // owed reply among them is counted off) and taken out of it.
    void dropWholeLines(QByteArray &buffer);
    bool takeOwedReply(const QByteArray &line);
    // Starts the time-out (CommTimeOut without new data) and the overall
    // bound of one wait.
    void armWait();
    void waitLoop(const bool &waiting);
    void onReadyRead();
    void onTimeOut();
    void onAttemptLimit();
    void onLost(const QString &reason);
    void MakeDummyResponse();
    void endWait();
    void connectChannel();
    int attemptLimitMs() const;
    QString portPath(int n) const;
    static QString readCommSetting(const QString &key, const QString &defaultValue);

    ByteChannel *m_channel = nullptr; // owned (child)
    QString msSettings;
    QByteArray msBuffer;
    QByteArray msSendFrame;
    QString m_openError;
    QTimer Timer1;              // the reply time-out (also the quiet time of settle)
    QTimer m_attemptLimit;      // the overall bound of one attempt or settle
    QElapsedTimer m_attemptClock;
    bool m_waiting = false;     // a reply wait is running
    bool m_inSend = false;
    bool m_lineLost = false;    // the port went away during this attempt
    // Replies still owed: frames written minus the replies that answered
    // them, for the request m_owedFor. Counted only for the request last
    // sent; settle() brings it to 0 before another request goes out.
    QByteArray m_owedFor;
    int m_owed = 0;
    bool m_settling = false;    // settle() is waiting for owed replies
    QByteArray m_settleBuffer;  // what settle() received so far
    QByteArray m_afterReply;    // bytes behind the CR LF of the reply taken
};
