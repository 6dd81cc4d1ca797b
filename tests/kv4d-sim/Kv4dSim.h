#pragma once
// An independent KV4D controller for tests: it sits on the master side of
// a pseudo-terminal and speaks the device's serial protocol to whatever
// opens the slave side (the program's serial port).
//
// It is written from the protocol, not from the program's own frame
// builders or checkers, so the two can catch each other's mistakes. It
// keeps what was written and answers reads from that (defaults before any
// write), records every frame it receives, and can be told to misbehave.
//
// Frames: STX, two-digit code, ",", direction ("1" write, "0" read), ",",
// data fields each followed by ",", ETX, two upper-case hexadecimal digits
// (low nibble first) of the 8-bit sum of the bytes after STX through ETX,
// CR LF. A reply echoes the code and direction; a write's reply carries
// one status field ("1" accepted, else an error number), the connect reply
// adds the version text. Errors it answers by itself: 2 block check wrong,
// 3 a value out of range, 4 a malformed command; a write it refuses
// changes nothing.
//
// The device runs on its own thread, so a test may block or run its own
// event loop as it likes. start() and stop() belong to the thread that made
// the object; every other member may be called from any thread.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Kv4dSim
{
public:
    enum class Dir { Any, Write, Read };

    // How to misbehave when a command matches a rule (see addFault). Faults
    // that replace the answer (silent, status, chatter, hangUp) leave the
    // stored settings unchanged; the others apply the command normally and
    // only spoil the reply.
    struct Fault
    {
        enum class Kind {
            Silent,         // no answer at all
            Status,         // answer with error `number` instead
            BadCheck,       // both check digits wrong
            LowerCaseCheck, // check digits in lower case (no change for 0-9)
            Trailing,       // `bytes` sent after the CR LF
            Drip,           // reply sent `number` bytes at a time, `intervalMs` apart
            WrongEcho,      // reply carries code `bytes`
            DropFields,     // last `number` data fields left out
            ReplaceField,   // data field `number` (from 0) becomes `bytes`
            Chatter,        // `bytes` every `intervalMs`, `number` times (0: until the next frame)
            Delay,          // reply `number` ms later (on top of the usual delay)
            HangUp,         // close the line instead of answering
            // The last reply sent goes out again just before this command's
            // reply, as a reply that came too late for its own command
            // would. Then this command's own answer (`number` 1), none
            // (`number` 0), or error `number` instead of the answer.
            Stale,
            // The reply goes out twice: the copy `intervalMs` after the
            // first (0: in the same write), as from a device that repeats
            // itself.
            Duplicate,
        };
        Kind kind = Kind::Silent;
        int number = 0;
        int intervalMs = 0;
        QByteArray bytes;

        static Fault silent();
        static Fault status(int error);
        static Fault badCheck();
        static Fault lowerCaseCheck();
        static Fault trailing(const QByteArray &bytes);
        static Fault drip(int chunkBytes, int gapMs);
        static Fault wrongEcho(const QByteArray &code);
        static Fault dropFields(int count);
        static Fault replaceField(int index, const QByteArray &value);
        // bytes should hold no CR LF; that is the point of chatter.
        static Fault chatter(const QByteArray &bytes, int intervalMs, int repeats = 0);
        static Fault delay(int ms);
        static Fault hangUp();
        static Fault stale(int own = 1);
        static Fault duplicate(int gapMs = 0);
    };

    // One frame as received.
    struct Frame
    {
        QByteArray bytes;          // as received, through CR LF
        qint64 atMs = 0;           // when it was complete, ms since start()
        QByteArray code;           // the code text as sent ("07"); empty without STX
        QByteArray direction;      // "1", "0", or whatever was sent
        QList<QByteArray> fields;  // the data fields
        bool checkOk = false;      // block check right and nothing after CR LF
        QByteArray reply;          // the answer decided on (empty: none)
    };

    Kv4dSim();
    // Stops the device and closes its pseudo-terminal.
    ~Kv4dSim();
    Kv4dSim(const Kv4dSim &) = delete;
    Kv4dSim &operator=(const Kv4dSim &) = delete;

    // Makes the pseudo-terminal and starts serving. False (with *error)
    // when no pseudo-terminal could be made or it is already running.
    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const;
    // The path the program opens as its serial port ("/dev/pts/N"); empty
    // before start().
    QString slavePath() const;

    // The version text of the connect reply (default "200D"). The empty
    // text makes the reply carry no version field, like an old device.
    void setVersion(const QByteArray &version);
    // Every reply goes out this many ms after its command (default 0).
    void setReplyDelay(int ms);
    // 0 (the default): the line has no speed, a reply goes out at once in
    // one write. Otherwise the line runs at this many baud with 10 bits a
    // character (start, 7 data, parity, stop): a reply starts when the
    // command would have finished arriving and goes out at that pace, in
    // bursts of up to 8 characters as a receive FIFO passes them on, each
    // burst when its last character's time has passed.
    void setBaudRate(int baud);
    // The 43 read reply normally carries the write-data address before the
    // read-data address, the reverse of the 43 write; true answers in the
    // write's order instead.
    void setProConReadInWriteOrder(bool writeOrder);

    // The stored data fields of a command ("92", "00", "40", "50", "43",
    // "44", "01".."31") as a read returns them (43 in its write order), or
    // of list entry `entry` (0..199, as sent) of "41" or "42": device and
    // reference number. Empty for anything else.
    QList<QByteArray> stored(const QByteArray &code, int entry = -1) const;
    // Replaces what a read returns, e.g. to serve values out of range.
    void setStored(const QByteArray &code, const QList<QByteArray> &fields, int entry = -1);
    // Back to the values of a device that was never written.
    void resetStore();

    // From now on, a received command with this code ("" for any) and
    // direction meets `fault`, `times` times (-1: every time). With `entry`
    // 0..199 only the list command (41, 42) of that entry as sent (position
    // minus 1) matches. Rules are tried in the order added; the first that
    // matches is used.
    void addFault(const QByteArray &code, Dir dir, const Fault &fault, int times = -1, int entry = -1);
    void clearFaults();
    // The `frames`-th frame received from now on is not answered: the
    // device closes the line instead.
    void hangUpAfter(int frames);
    // Closes the line now; the program sees its port go away.
    void hangUp();
    bool isHungUp() const;

    QList<Frame> frames() const;
    int frameCount() const;
    // The received commands as "code,direction" ("90,1", "92,0", ...).
    QList<QByteArray> sequence() const;
    void clearFrames();
    // Waits until at least `count` frames have been received, running the
    // calling thread's Qt events meanwhile. False on time-out.
    bool waitForFrames(int count, int timeoutMs) const;
    // Called on the device's thread after each frame has been handled.
    void setObserver(std::function<void(const Frame &)> observer);
    // The CPU time the device's thread has used since start() (0 when it
    // is not running): what a benchmark in the same process leaves out of
    // its own figure.
    double cpuSeconds() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
