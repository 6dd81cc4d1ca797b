#pragma once
// Shared helpers of the installer tests: a scripted user interface, file
// helpers, the fixture folder, and whether the real decoders are linked in.
#include "installer/lha/Crc16.h"
#include "installer/lha/DecoderIo.h"
#include "installer/InstallerUi.h"
#include "installer/lha/LhaHeaderReader.h"
#include "installer/lha/MemoryInputStream.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Answers the installer's questions from a script and records what it was
// told. Extraction runs on a thread of its own, as in Data.
class FakeUi : public InstallerUi
{
public:
    std::deque<int> replaceAnswers; // popped per question; empty: No
    bool newerOnNext = false;       // the next replace question answers "Newer"
    bool okCancelAnswer = true;
    bool yesNoAnswer = true;
    // The destination dialog's answers, popped per dialog: false = Cancel,
    // else OK with the text (empty: the text shown). None left: OK.
    std::deque<std::pair<bool, std::string>> destinationAnswers;
    // Called from the worker at each currentName() (e.g. to cancel).
    std::function<void(const std::string &)> onName;
    // Called from the worker at each progressKb().
    std::function<void(uint64_t)> onProgress;

    void message(const std::string &text, Icon, const std::string &caption) override
    {
        std::lock_guard<std::mutex> l(m);
        messages.push_back(text);
        captions.push_back(caption);
    }
    void logError(const std::string &text) override
    {
        std::lock_guard<std::mutex> l(m);
        logged.push_back(text);
    }
    bool askOkCancel(const std::string &text, const std::string &) override
    {
        std::lock_guard<std::mutex> l(m);
        okCancelAsked.push_back(text);
        return okCancelAnswer;
    }
    bool askYesNo(const std::string &text, const std::string &) override
    {
        std::lock_guard<std::mutex> l(m);
        yesNoAsked.push_back(text);
        return yesNoAnswer;
    }
    bool askDestination(std::string &destination, const std::string &baseName, const std::string &) override
    {
        std::lock_guard<std::mutex> l(m);
        destinationShown.push_back(destination);
        destinationBaseName = baseName;
        if (destinationAnswers.empty())
            return true;
        const auto [ok, text] = destinationAnswers.front();
        destinationAnswers.pop_front();
        if (ok && !text.empty())
            destination = text;
        return ok;
    }
    int askReplace(const ReplaceRecord &r, bool &setNewerOnly) override
    {
        std::lock_guard<std::mutex> l(m);
        replaceAsked.push_back(r);
        if (newerOnNext) {
            newerOnNext = false;
            setNewerOnly = true;
            return Yes;
        }
        if (replaceAnswers.empty())
            return No;
        const int a = replaceAnswers.front();
        replaceAnswers.pop_front();
        return a;
    }
    bool askRetry(const std::string &path, int) override
    {
        std::lock_guard<std::mutex> l(m);
        retryAsked.push_back(path);
        return false;
    }
    int runWithProgress(const std::function<int()> &work, uint64_t total,
                        const std::function<void()> & = {}) override
    {
        progressRange = total;
        int result = 0;
        std::thread t([&] { result = work(); });
        t.join();
        return result;
    }
    void currentName(const std::string &path) override
    {
        {
            std::lock_guard<std::mutex> l(m);
            names.push_back(path);
        }
        if (onName)
            onName(path);
    }
    void progressKb(uint64_t kb) override
    {
        lastKb = kb;
        if (onProgress)
            onProgress(kb);
    }
    void animation(bool on) override
    {
        std::lock_guard<std::mutex> l(m);
        animations.push_back(on);
    }
    void closeProgress() override { ++closes; }
    void crcCheckBegin(uint64_t total) override { crcTotal = total; }
    void crcCheckStep(uint64_t done) override { crcDone = done; }
    void crcCheckEnd() override { ++crcEnds; }
    void openFolder(const std::string &folder) override { opened.push_back(folder); }

    bool told(const std::string &text) const
    {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    std::mutex m;
    std::vector<std::string> messages, captions, logged, okCancelAsked, yesNoAsked, retryAsked, names, opened,
        destinationShown;
    std::string destinationBaseName;
    std::vector<ReplaceRecord> replaceAsked;
    std::vector<bool> animations;
    uint64_t progressRange = 0, lastKb = 0, crcTotal = 0, crcDone = 0;
    int closes = 0, crcEnds = 0;
};

// An entry path with "/" between its folders.
inline std::string slashes(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

inline std::string fixtureDir()
{
    return (sourceDir() + "/tests/installer/fixtures").toStdString();
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every regular file and folder below root, as "rel" (folders end in "/").
inline std::map<std::string, std::string> treeOf(const std::string &root)
{
    std::map<std::string, std::string> t;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            t[rel] = "<link>";
        else if (it->is_directory())
            t[rel + "/"] = "";
        else
            t[rel] = readFile(it->path().string());
    }
    return t;
}

struct ProcessOutcome
{
    int exitCode = -99; // -99: did not end within the time; -98: crashed
    std::string err;
};

// Runs a program to its end (30 s at most) on the offscreen platform with
// the English message set, from cwd when given, with the variables of
// extraEnv added.
inline ProcessOutcome runProcess(const QString &program, const QStringList &args, const QString &cwd = {},
                                 const std::map<QString, QString> &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C");
    env.insert("LANG", "C");
    for (const auto &[name, value] : extraEnv)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    ProcessOutcome o;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    o.err = p.readAllStandardError().toStdString();
    return o;
}

// Decoders other than the stored methods are linked in: a small -lh5-
// entry from the fixtures decodes to its stated size and CRC.
inline bool decodersAvailable()
{
    static const bool available = [] {
        const std::string a = readFile(fixtureDir() + "/archives/lh5_l2.lzh");
        MemoryInputStream in(a.data(), a.size());
        LhaEntry e;
        LhaHeaderReader reader;
        while (reader.read(in, e)) {
            if (std::string(e.method) == "-lh5-") {
                struct Io : DecoderIo
                {
                    MemoryInputStream &in;
                    uint64_t left;
                    std::string out;
                    Io(MemoryInputStream &i, uint64_t l) : in(i), left(l) {}
                    size_t readPacked(unsigned char *b, size_t n) override
                    {
                        n = std::min<uint64_t>(n, left);
                        size_t g = in.read(b, n);
                        left -= g;
                        return g;
                    }
                    size_t write(const unsigned char *b, size_t n) override
                    {
                        out.append(reinterpret_cast<const char *>(b), n);
                        return n;
                    }
                    bool aborted() const override { return false; }
                    void tableFault(const char *) override {}
                } io(in, e.packedSize);
                decodeEntry(io, e.method, e.packedSize, e.unpackedSize);
                return io.out.size() == e.unpackedSize
                       && Crc16::update(0, io.out.data(), io.out.size()) == e.dataCrc;
            }
            in.seek(e.dataOffset + e.packedSize);
        }
        return false;
    }();
    return available;
}

#define SKIP_WITHOUT_DECODERS()                                                                              \
    do {                                                                                                     \
        if (!decodersAvailable())                                                                            \
            GTEST_SKIP() << "needs the compressed-method decoders";                                          \
    } while (0)

// Sets TZ for one test and restores it.
class ScopedTz
{
public:
    explicit ScopedTz(const char *tz)
    {
        const char *old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTz()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};
