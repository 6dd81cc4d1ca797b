#include "Kv4dSim.h"

#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char STX = '\x02';
constexpr char ETX = '\x03';
constexpr qsizetype kMaxPending = 64 * 1024;

// The device's own block check: 8-bit sum of the bytes after STX through
// ETX, low nibble digit first.
QByteArray checkDigits(const QByteArray &stxToEtx, bool spoil = false)
{
    unsigned sum = 0;
    for (qsizetype i = 1; i < stxToEtx.size(); ++i)
        sum += static_cast<unsigned char>(stxToEtx.at(i));
    unsigned b = sum & 0xFF;
    if (spoil)
        b ^= 0x11;
    const char *hex = "0123456789ABCDEF";
    QByteArray out;
    out.append(hex[b & 0xF]);
    out.append(hex[b >> 4]);
    return out;
}

QByteArray entryKey(const QByteArray &code, int entry)
{
    return code + '/' + QByteArray::number(entry).rightJustified(4, '0');
}

bool isDigits(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// What one data field of a command must look like.
struct FieldRule
{
    int width; // characters, zero-filled; 0: plain decimal without leading zeros
    int min;
    int max;
};

constexpr FieldRule W(int width, int min = 0, int max = 99999) { return {width, min, max}; }
constexpr FieldRule Plain(int min, int max) { return {0, min, max}; }
constexpr FieldRule Flag() { return {0, 0, 1}; }

// 0 when the fields fit, 4 when one is malformed or the count is wrong,
// 3 when a value is out of range.
int checkFields(const QList<QByteArray> &fields, const std::vector<FieldRule> &rules)
{
    if (fields.size() != static_cast<qsizetype>(rules.size()))
        return 4;
    for (size_t i = 0; i < rules.size(); ++i) {
        const QByteArray &f = fields.at(static_cast<qsizetype>(i));
        const FieldRule &r = rules[i];
        if (!isDigits(f) || f.size() > 9)
            return 4;
        if (r.width > 0 && f.size() != r.width)
            return 4;
        if (r.width == 0 && f.size() > 1 && f.at(0) == '0')
            return 4;
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        const int v = fields.at(static_cast<qsizetype>(i)).toInt();
        if (v < rules[i].min || v > rules[i].max)
            return 3;
    }
    return 0;
}

std::vector<FieldRule> instrumentRules(bool withIndexes)
{
    std::vector<FieldRule> r{W(5)};
    for (int g = 0; g < 6; ++g) {
        r.push_back(W(5));
        r.push_back(W(2));
    }
    r.insert(r.end(), {W(3), W(3), W(3)});
    if (withIndexes)
        r.insert(r.end(), {W(2, 1, 99), W(2, 1, 99), W(2, 1, 99)});
    return r;
}

bool isInstrument(const QByteArray &code)
{
    if (code.size() != 2 || !isDigits(code))
        return false;
    const int n = code.toInt();
    return n >= 1 && n <= 31;
}

struct Rule
{
    QByteArray code;
    Kv4dSim::Dir dir;
    Kv4dSim::Fault fault;
    int times;
    int entry; // -1: any
};

class Worker;

} // namespace

struct Kv4dSim::Impl
{
    mutable QMutex mutex;
    mutable QWaitCondition changed;

    QByteArray version = "200D";
    int delayMs = 0;
    int baud = 0;
    bool proConWriteOrder = false;
    QHash<QByteArray, QList<QByteArray>> store;
    QList<Rule> rules;
    int hangUpCountdown = -1;
    QList<Frame> frames;
    std::function<void(const Frame &)> observer;
    QElapsedTimer clock;

    std::unique_ptr<PtyPair> pty;
    QThread thread;
    Worker *worker = nullptr;
    bool running = false;
    bool hungUp = false;

    void fillDefaults();
    // Runs fn on the device's thread and waits for it.
    void onDeviceThread(const std::function<void()> &fn);
};

namespace {

// What the device makes of one command: the data fields of its reply, and
// what storing a write means (nothing for reads and refusals).
struct Outcome
{
    QList<QByteArray> replyFields;
    std::function<void()> commit;
};

class Worker : public QObject
{
public:
    Worker(Kv4dSim::Impl *d, int fd)
        : m_d(d)
        , m_fd(fd)
    {
    }

    void begin()
    {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        m_read = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        QObject::connect(m_read, &QSocketNotifier::activated, this, [this] { onReadable(); });
        m_write = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
        m_write->setEnabled(false);
        QObject::connect(m_write, &QSocketNotifier::activated, this, [this] { flushOut(); });
        m_chatter = new QTimer(this);
        QObject::connect(m_chatter, &QTimer::timeout, this, [this] { chatterTick(); });
    }

    void hangUpNow()
    {
        {
            // Said before the line drops, so whoever sees the drop also
            // sees the flag.
            QMutexLocker lock(&m_d->mutex);
            m_d->hungUp = true;
            m_d->changed.wakeAll();
        }
        m_chatter->stop();
        delete m_read;
        delete m_write;
        m_read = m_write = nullptr;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_out.clear();
    }

private:
    void onReadable()
    {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                m_in.append(buf, static_cast<qsizetype>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                break;
            // No slave open at all (it should not happen while the pair
            // holds one): stop listening for a moment instead of spinning.
            m_read->setEnabled(false);
            QTimer::singleShot(20, this, [this] {
                if (m_read)
                    m_read->setEnabled(true);
            });
            break;
        }
        for (;;) {
            const qsizetype end = m_in.indexOf("\r\n");
            if (end < 0)
                break;
            const QByteArray chunk = m_in.left(end + 2);
            m_in.remove(0, end + 2);
            handle(chunk);
            if (m_fd < 0)
                return;
        }
        if (m_in.size() > kMaxPending)
            m_in.clear();
    }

    void handle(const QByteArray &chunk)
    {
        Kv4dSim::Frame f;
        f.bytes = chunk;
        std::function<void(const Kv4dSim::Frame &)> observer;
        bool hangUp = false;
        QList<std::function<void()>> sends;
        {
            QMutexLocker lock(&m_d->mutex);
            f.atMs = m_d->clock.elapsed();
            m_chatter->stop();
            decide(f, &hangUp, &sends);
            m_d->frames << f;
            observer = m_d->observer;
            m_d->changed.wakeAll();
        }
        if (hangUp)
            hangUpNow();
        else
            for (const auto &s : sends)
                s();
        if (observer)
            observer(f);
    }

    // Parses the frame, picks the fault and builds the answer. Runs with
    // the mutex held; what is to be sent is left in *sends.
    void decide(Kv4dSim::Frame &f, bool *hangUp, QList<std::function<void()>> *sends)
    {
        const qsizetype stx = f.bytes.indexOf(STX);
        if (stx < 0)
            return; // noise: nothing to answer
        const QByteArray frame = f.bytes.mid(stx);
        const qsizetype etx = frame.indexOf(ETX);
        const QByteArray body = etx > 0 ? frame.mid(1, etx - 1) : frame.mid(1, frame.size() - 3);
        QList<QByteArray> parts = body.split(',');
        f.code = parts.value(0);
        f.direction = parts.value(1);
        const bool closed = parts.size() >= 2 && parts.last().isEmpty();
        if (parts.size() > 2)
            f.fields = parts.mid(2, parts.size() - (closed ? 3 : 2));
        // Noise before STX is passed over, as a device finding the frame start.
        f.checkOk = etx > 0 && frame == frame.left(etx + 1) + checkDigits(frame.left(etx + 1)) + "\r\n";

        if (m_d->hangUpCountdown > 0 && --m_d->hangUpCountdown == 0) {
            m_d->hangUpCountdown = -1;
            *hangUp = true;
            return;
        }
        if (parts.size() < 2)
            return; // not even a code and a direction to echo

        const bool write = f.direction == "1";
        const Kv4dSim::Fault *fault = nullptr;
        for (Rule &r : m_d->rules) {
            if (r.times == 0)
                continue;
            if (!r.code.isEmpty() && r.code != f.code)
                continue;
            if ((r.dir == Kv4dSim::Dir::Write && !write) || (r.dir == Kv4dSim::Dir::Read && f.direction != "0"))
                continue;
            if (r.entry >= 0 && (f.fields.isEmpty() || !isDigits(f.fields.at(0)) || f.fields.at(0).toInt() != r.entry))
                continue;
            if (r.times > 0)
                --r.times;
            fault = &r.fault;
            break;
        }
        using K = Kv4dSim::Fault::Kind;
        const K kind = fault ? fault->kind : K::Delay;
        if (fault && kind == K::HangUp) {
            *hangUp = true;
            return;
        }

        Outcome o;
        if (!f.checkOk)
            o.replyFields = {"2"};
        else if (!closed)
            o.replyFields = {"4"};
        else
            o = evaluate(f.code, f.direction, f.fields);

        if (fault && kind == K::Silent)
            return;
        if (fault && kind == K::Chatter) {
            f.reply = fault->bytes;
            const Kv4dSim::Fault c = *fault;
            sends->append([this, c] { startChatter(c.bytes, c.intervalMs, c.number); });
            return;
        }
        if (fault && (kind == K::Status || (kind == K::Stale && fault->number > 1)))
            o.replyFields = {QByteArray::number(fault->number)};
        else if (o.commit)
            o.commit();

        QByteArray code = f.code;
        QList<QByteArray> data = o.replyFields;
        if (fault && kind == K::WrongEcho)
            code = fault->bytes;
        if (fault && kind == K::DropFields)
            data = data.mid(0, std::max<qsizetype>(0, data.size() - fault->number));
        if (fault && kind == K::ReplaceField && fault->number >= 0 && fault->number < data.size())
            data[fault->number] = fault->bytes;

        QByteArray reply(1, STX);
        reply += code + ',' + f.direction + ',';
        for (const QByteArray &d : data)
            reply += d + ',';
        reply += ETX;
        QByteArray digits = checkDigits(reply, fault && kind == K::BadCheck);
        if (fault && kind == K::LowerCaseCheck)
            digits = digits.toLower();
        reply += digits + "\r\n";
        if (fault && kind == K::Trailing)
            reply += fault->bytes;
        f.reply = reply;

        if (fault && kind == K::Stale) {
            const QByteArray previous = m_lastReply;
            if (!previous.isEmpty())
                sends->append([this, previous] { send(previous); });
            if (fault->number == 0) {
                f.reply.clear();
                return;
            }
        }
        m_lastReply = reply;

        const int delay = m_d->delayMs + (fault && kind == K::Delay ? fault->number : 0);
        if (m_d->baud > 0) {
            // The command took its own time to arrive; the reply starts
            // after it, at the line's pace.
            const qint64 charNs = 10'000'000'000LL / m_d->baud;
            const qint64 start = nowNs() + f.bytes.size() * charNs + qint64(delay) * 1'000'000;
            const int copies = fault && kind == K::Duplicate ? 2 : 1;
            sends->append([this, reply, start, charNs, copies] {
                qint64 at = start;
                for (int i = 0; i < copies; ++i)
                    at = paced(reply, at, charNs);
            });
        } else if (fault && kind == K::Duplicate) {
            const int gap = std::max(0, fault->intervalMs);
            if (gap == 0) {
                sends->append([this, reply, delay] { later(delay, [this, reply] { send(reply + reply); }); });
            } else {
                sends->append([this, reply, delay] { later(delay, [this, reply] { send(reply); }); });
                sends->append([this, reply, delay, gap] { later(delay + gap, [this, reply] { send(reply); }); });
            }
        } else if (fault && kind == K::Drip && fault->number > 0) {
            const int gap = std::max(0, fault->intervalMs);
            int i = 0;
            for (qsizetype at = 0; at < reply.size(); at += fault->number, ++i) {
                const QByteArray bit = reply.mid(at, fault->number);
                const int when = delay + i * gap;
                sends->append([this, bit, when] { later(when, [this, bit] { send(bit); }); });
            }
        } else {
            sends->append([this, reply, delay] { later(delay, [this, reply] { send(reply); }); });
        }
    }

    // The device's answer to a well-framed command, before any fault.
    Outcome evaluate(const QByteArray &code, const QByteArray &dir, const QList<QByteArray> &fields)
    {
        Outcome o;
        auto status = [&](int s) {
            o.replyFields = {QByteArray::number(s)};
        };
        auto storeAs = [&](const QByteArray &key, const QList<QByteArray> &value) {
            o.commit = [this, key, value] { m_d->store[key] = value; };
        };
        const bool knownCode = code == "90" || code == "91" || code == "92" || code == "00" || code == "40"
            || code == "50" || code == "41" || code == "42" || code == "43" || code == "44" || isInstrument(code);
        if (!knownCode || (dir != "1" && dir != "0")) {
            status(4);
            return o;
        }

        if (dir == "1") {
            int s = 0;
            if (code == "90" || code == "91") {
                s = fields.isEmpty() ? 0 : 4;
                if (s == 0) {
                    o.replyFields = {"1"};
                    if (code == "90" && !m_d->version.isEmpty())
                        o.replyFields << m_d->version;
                    return o;
                }
            } else if (code == "92") {
                s = checkFields(fields, {Plain(0, 2), Plain(0, 2), Flag(), Flag()});
            } else if (code == "00") {
                s = checkFields(fields, {W(2, 1, 31), W(2), W(5), W(5), W(5), W(5)});
            } else if (code == "40" || code == "50") {
                s = checkFields(fields, {W(2, 1, 31), W(2), W(5), W(5), W(5)});
            } else if (code == "41" || code == "42") {
                s = checkFields(fields, {W(4, 0, 199), W(2, 0, 31), W(5)});
                if (s == 0) {
                    o.replyFields = {"1"};
                    storeAs(entryKey(code, fields.at(0).toInt()), fields.mid(1));
                    return o;
                }
            } else if (code == "43") {
                s = checkFields(fields, {Flag(), W(5), W(5), W(5)});
            } else if (code == "44") {
                s = checkFields(fields, {Flag(), W(5), Flag(), W(5)});
            } else {
                // An instrument: the three index fields come only from a
                // program that thinks the device new enough for them.
                const bool withIndexes = fields.size() == 19;
                s = checkFields(fields, instrumentRules(withIndexes));
                if (s == 0) {
                    QList<QByteArray> value = fields;
                    if (!withIndexes)
                        value << m_d->store.value(code).mid(16, 3);
                    o.replyFields = {"1"};
                    storeAs(code, value);
                    return o;
                }
            }
            if (s != 0) {
                status(s);
                return o;
            }
            o.replyFields = {"1"};
            storeAs(code, fields);
            return o;
        }

        // Reads.
        if (code == "90" || code == "91") {
            status(4);
            return o;
        }
        if (code == "41" || code == "42") {
            const int s = checkFields(fields, {W(4, 0, 199)});
            if (s != 0) {
                status(s);
                return o;
            }
            const QList<QByteArray> e = m_d->store.value(entryKey(code, fields.at(0).toInt()), {"00", "00000"});
            o.replyFields = QList<QByteArray>{fields.at(0)} + e;
            return o;
        }
        if (!fields.isEmpty()) {
            status(4);
            return o;
        }
        QList<QByteArray> value = m_d->store.value(code);
        if (code == "43" && !m_d->proConWriteOrder && value.size() == 4)
            std::swap(value[2], value[3]);
        o.replyFields = value;
        return o;
    }

    static qint64 nowNs()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }

    static void sleepUntil(qint64 ns)
    {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }

    // Sends bytes at the line's pace, the first character due one
    // character time after `start`, in bursts of at most kFifoBytes as a
    // serial port's receive FIFO hands them on: each burst goes out when its
    // last character has arrived. Returns when the last is out, with the
    // time the next character could start. The device's thread does nothing
    // else meanwhile: a line at its pace is busy.
    static constexpr qsizetype kFifoBytes = 8;
    qint64 paced(const QByteArray &bytes, qint64 start, qint64 charNs)
    {
        qint64 at = start;
        for (qsizetype i = 0; i < bytes.size(); i += kFifoBytes) {
            const QByteArray burst = bytes.mid(i, kFifoBytes);
            at += charNs * burst.size();
            sleepUntil(at);
            send(burst);
        }
        return at;
    }

    void later(int ms, const std::function<void()> &fn)
    {
        if (ms <= 0) {
            fn();
            return;
        }
        // Precise: a coarse timer may be moved to fire together with
        // another reply's, and two replies would leave in one write, which
        // no device does by chance.
        auto *t = new QTimer(this);
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, this, [t, fn] {
            fn();
            t->deleteLater();
        });
        t->start(ms);
    }

    void send(const QByteArray &bytes)
    {
        if (m_fd < 0)
            return;
        m_out += bytes;
        flushOut();
    }

    void flushOut()
    {
        while (m_fd >= 0 && !m_out.isEmpty()) {
            const ssize_t n = ::write(m_fd, m_out.constData(), static_cast<size_t>(m_out.size()));
            if (n > 0) {
                m_out.remove(0, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                m_out.clear(); // nobody can hear it
            break;
        }
        if (m_write)
            m_write->setEnabled(!m_out.isEmpty());
    }

    void startChatter(const QByteArray &bytes, int intervalMs, int repeats)
    {
        m_chatterBytes = bytes;
        m_chatterLeft = repeats > 0 ? repeats : -1;
        send(bytes);
        if (m_chatterLeft > 0)
            --m_chatterLeft;
        if (m_chatterLeft != 0)
            m_chatter->start(std::max(1, intervalMs));
    }

    void chatterTick()
    {
        send(m_chatterBytes);
        if (m_chatterLeft > 0 && --m_chatterLeft == 0)
            m_chatter->stop();
    }

    Kv4dSim::Impl *m_d;
    int m_fd;
    QSocketNotifier *m_read = nullptr;
    QSocketNotifier *m_write = nullptr;
    QTimer *m_chatter = nullptr;
    QByteArray m_chatterBytes;
    int m_chatterLeft = 0;
    QByteArray m_in;
    QByteArray m_out;
    QByteArray m_lastReply; // the last reply decided on (for stale repeats)
};

} // namespace

void Kv4dSim::Impl::fillDefaults()
{
    store.clear();
    store["92"] = {"0", "0", "0", "0"};
    store["00"] = {"01", "00", "00000", "00000", "00000", "00000"};
    store["40"] = {"01", "00", "00000", "00000", "00000"};
    store["50"] = {"01", "00", "00000", "00000", "00000"};
    store["43"] = {"0", "00000", "00000", "00000"};
    store["44"] = {"0", "00000", "0", "00000"};
    QList<QByteArray> instrument{"00000"};
    for (int g = 0; g < 6; ++g)
        instrument << "00000" << "00";
    instrument << "000" << "000" << "000" << "01" << "01" << "01";
    for (int n = 1; n <= 31; ++n)
        store[QByteArray::number(n).rightJustified(2, '0')] = instrument;
}

void Kv4dSim::Impl::onDeviceThread(const std::function<void()> &fn)
{
    if (!worker)
        return;
    if (QThread::currentThread() == &thread)
        fn();
    else
        QMetaObject::invokeMethod(worker, fn, Qt::BlockingQueuedConnection);
}

double Kv4dSim::cpuSeconds() const
{
    double seconds = 0;
    d->onDeviceThread([&seconds] {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        seconds = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    });
    return seconds;
}

Kv4dSim::Fault Kv4dSim::Fault::silent() { return {Kind::Silent, 0, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::status(int error) { return {Kind::Status, error, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::badCheck() { return {Kind::BadCheck, 0, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::lowerCaseCheck() { return {Kind::LowerCaseCheck, 0, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::trailing(const QByteArray &bytes) { return {Kind::Trailing, 0, 0, bytes}; }
Kv4dSim::Fault Kv4dSim::Fault::drip(int chunkBytes, int gapMs) { return {Kind::Drip, chunkBytes, gapMs, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::wrongEcho(const QByteArray &code) { return {Kind::WrongEcho, 0, 0, code}; }
Kv4dSim::Fault Kv4dSim::Fault::dropFields(int count) { return {Kind::DropFields, count, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::replaceField(int index, const QByteArray &value) { return {Kind::ReplaceField, index, 0, value}; }
Kv4dSim::Fault Kv4dSim::Fault::chatter(const QByteArray &bytes, int intervalMs, int repeats) { return {Kind::Chatter, repeats, intervalMs, bytes}; }
Kv4dSim::Fault Kv4dSim::Fault::delay(int ms) { return {Kind::Delay, ms, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::hangUp() { return {Kind::HangUp, 0, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::stale(int own) { return {Kind::Stale, own, 0, {}}; }
Kv4dSim::Fault Kv4dSim::Fault::duplicate(int gapMs) { return {Kind::Duplicate, 0, gapMs, {}}; }

Kv4dSim::Kv4dSim()
    : d(std::make_unique<Impl>())
{
    d->fillDefaults();
}

Kv4dSim::~Kv4dSim()
{
    stop();
}

bool Kv4dSim::start(QString *error)
{
    if (d->running) {
        if (error)
            *error = QStringLiteral("already running");
        return false;
    }
    auto pty = std::make_unique<PtyPair>();
    if (!pty->isOpen()) {
        if (error)
            *error = pty->error();
        return false;
    }
    {
        QMutexLocker lock(&d->mutex);
        d->clock.start();
        d->hungUp = false;
    }
    d->pty = std::move(pty);
    d->worker = new Worker(d.get(), d->pty->takeMasterFd());
    d->thread.start();
    d->worker->moveToThread(&d->thread);
    Worker *w = d->worker;
    d->onDeviceThread([w] { w->begin(); });
    d->running = true;
    return true;
}

void Kv4dSim::stop()
{
    if (!d->running)
        return;
    Worker *w = d->worker;
    d->onDeviceThread([w] {
        w->hangUpNow();
        // Deleted on its own thread (with its notifiers and timers) once
        // this call has returned; the thread's end runs pending deletions.
        w->deleteLater();
    });
    d->worker = nullptr;
    d->thread.quit();
    d->thread.wait();
    d->pty.reset();
    d->running = false;
}

bool Kv4dSim::isRunning() const
{
    return d->running;
}

QString Kv4dSim::slavePath() const
{
    return d->pty ? d->pty->slavePath() : QString();
}

void Kv4dSim::setVersion(const QByteArray &version)
{
    QMutexLocker lock(&d->mutex);
    d->version = version;
}

void Kv4dSim::setReplyDelay(int ms)
{
    QMutexLocker lock(&d->mutex);
    d->delayMs = std::max(0, ms);
}

void Kv4dSim::setBaudRate(int baud)
{
    QMutexLocker lock(&d->mutex);
    d->baud = std::max(0, baud);
}

void Kv4dSim::setProConReadInWriteOrder(bool writeOrder)
{
    QMutexLocker lock(&d->mutex);
    d->proConWriteOrder = writeOrder;
}

QList<QByteArray> Kv4dSim::stored(const QByteArray &code, int entry) const
{
    QMutexLocker lock(&d->mutex);
    if (code == "41" || code == "42") {
        if (entry < 0 || entry > 199)
            return {};
        return d->store.value(entryKey(code, entry), {"00", "00000"});
    }
    return d->store.value(code);
}

void Kv4dSim::setStored(const QByteArray &code, const QList<QByteArray> &fields, int entry)
{
    QMutexLocker lock(&d->mutex);
    if (code == "41" || code == "42") {
        if (entry >= 0 && entry <= 199)
            d->store[entryKey(code, entry)] = fields;
        return;
    }
    if (d->store.contains(code))
        d->store[code] = fields;
}

void Kv4dSim::resetStore()
{
    QMutexLocker lock(&d->mutex);
    d->fillDefaults();
}

void Kv4dSim::addFault(const QByteArray &code, Dir dir, const Fault &fault, int times, int entry)
{
    QMutexLocker lock(&d->mutex);
    d->rules << Rule{code, dir, fault, times, entry};
}

void Kv4dSim::clearFaults()
{
    QMutexLocker lock(&d->mutex);
    d->rules.clear();
    d->hangUpCountdown = -1;
}

void Kv4dSim::hangUpAfter(int frames)
{
    QMutexLocker lock(&d->mutex);
    d->hangUpCountdown = frames > 0 ? frames : -1;
}

void Kv4dSim::hangUp()
{
    Worker *w = d->worker;
    d->onDeviceThread([w] { w->hangUpNow(); });
}

bool Kv4dSim::isHungUp() const
{
    QMutexLocker lock(&d->mutex);
    return d->hungUp;
}

QList<Kv4dSim::Frame> Kv4dSim::frames() const
{
    QMutexLocker lock(&d->mutex);
    return d->frames;
}

int Kv4dSim::frameCount() const
{
    QMutexLocker lock(&d->mutex);
    return static_cast<int>(d->frames.size());
}

QList<QByteArray> Kv4dSim::sequence() const
{
    QMutexLocker lock(&d->mutex);
    QList<QByteArray> out;
    for (const Frame &f : d->frames)
        out << f.code + ',' + f.direction;
    return out;
}

void Kv4dSim::clearFrames()
{
    QMutexLocker lock(&d->mutex);
    d->frames.clear();
}

bool Kv4dSim::waitForFrames(int count, int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        {
            QMutexLocker lock(&d->mutex);
            if (d->frames.size() >= count)
                return true;
            if (t.elapsed() >= timeoutMs)
                return false;
            d->changed.wait(&d->mutex, 2);
        }
        QCoreApplication::processEvents();
    }
}

void Kv4dSim::setObserver(std::function<void(const Frame &)> observer)
{
    QMutexLocker lock(&d->mutex);
    d->observer = std::move(observer);
}
