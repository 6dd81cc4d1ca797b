#include "clsDeviceInfo.h"

#include "AnsiLineReader.h"
#include "mdlRegister.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString kVersionKey = QStringLiteral("KV4D Device Information File Version");

// The reading state of one file: the type the type rows fill, and whether a
// "TypeMax" row has been seen.
struct ReadState
{
    std::shared_ptr<clsType> current;
    bool sawTypeMax = false;
};

enum class RowResult { Go, Stop, Fail };

// Parsed definitions, shared by every slot in the process. Every choice of
// a model in the category cascade reads its file again, so loading one
// setting file reads the same few files dozens of times. Parsing (cp932
// decoding, splitting, building the types) is what costs; reading a small
// file is cheap. So an entry is used only when the bytes just read equal
// the bytes it was parsed from: no time stamp can hide a change, and
// another file's contents can never be taken for this one's.
struct ParsedFile
{
    QByteArray contents;
    clsDeviceInfo info;   // never handed out: callers get a copy
};

QMutex &parsedMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, std::shared_ptr<const ParsedFile>> &parsedFiles()
{
    static QHash<QString, std::shared_ptr<const ParsedFile>> files;
    return files;
}

// A library holds a few dozen models per mode; more than this means the
// user went through many libraries, and starting over is cheap.
constexpr qsizetype kMaxParsed = 256;

std::shared_ptr<const ParsedFile> parsedFor(const QString &path, const QByteArray &contents)
{
    QMutexLocker lock(&parsedMutex());
    const auto it = parsedFiles().constFind(path);
    if (it == parsedFiles().constEnd() || (*it)->contents != contents)
        return nullptr;
    return *it;
}

void rememberParsed(const QString &path, std::shared_ptr<const ParsedFile> parsed)
{
    QMutexLocker lock(&parsedMutex());
    auto &files = parsedFiles();
    if (files.size() >= kMaxParsed && !files.contains(path))
        files.clear();
    files.insert(path, std::move(parsed));
}

} // namespace

clsDeviceInfo::clsDeviceInfo() : m_types(1) {}

qint32 clsDeviceInfo::TypeMax() const
{
    return qint32(m_types.size()) - 1;
}

bool clsDeviceInfo::setTypeMax(qint32 n)
{
    if (n < 0 || n > kMaxTypes)
        return false;
    std::vector<std::shared_ptr<clsType>> types;
    types.reserve(size_t(n) + 1);
    for (qint32 i = 0; i <= n; ++i) {
        auto t = std::make_shared<clsType>();
        t->TypeNo = i + 1;
        types.push_back(std::move(t));
    }
    m_types = std::move(types);
    return true;
}

std::shared_ptr<clsType> clsDeviceInfo::ParamType(qint32 Index) const
{
    if (Index < 0 || Index > TypeMax())
        return nullptr;
    return m_types[size_t(Index)];
}

bool clsDeviceInfo::CheckTypeIdx(qint32 Index) const
{
    return Index >= 0 && Index <= TypeMax();
}

clsDeviceInfo clsDeviceInfo::copy() const
{
    clsDeviceInfo c;
    c.DeviceType = DeviceType;
    c.DeviceName = DeviceName;
    c.Version = Version;
    c.m_sReadError = m_sReadError;
    c.m_types.clear();
    c.m_types.reserve(m_types.size());
    for (const auto &t : m_types)
        c.m_types.push_back(t ? std::make_shared<clsType>(*t) : nullptr);
    return c;
}

bool clsDeviceInfo::readDeviceInfo(const QString &sPath)
{
    // A fresh definition first: a file that is missing, or that lacks its
    // count rows, must never show the previous model's types as its own.
    *this = clsDeviceInfo();

    QByteArray contents;
    if (!AnsiLineReader::readFile(sPath, contents)) {
        m_sReadError = QStringLiteral("cannot open ") + sPath;
        return false;
    }
    if (const auto parsed = parsedFor(sPath, contents)) {
        *this = parsed->info.copy();
        return m_sReadError.isEmpty();
    }
    auto parsed = std::make_shared<ParsedFile>();
    parsed->contents = contents;
    const bool ok = parsed->info.parse(contents);
    *this = parsed->info.copy();
    rememberParsed(sPath, std::move(parsed));
    return ok;
}

bool clsDeviceInfo::parse(const QByteArray &contents)
{
    AnsiLineReader in(contents);
    ReadState st;
    QString line;
    while (in.next(line)) {
        const QStringList f = line.split(u',');
        if (f.size() < 2)
            continue;
        const QString &key = f.at(0);
        QString why;
        RowResult r = RowResult::Go;

        auto number = [&](qint32 &out) {
            if (readWholeNumber(f.at(1), out))
                return true;
            why = key + QStringLiteral(" ") + f.at(1) + QStringLiteral(" is no number");
            r = RowResult::Fail;
            return false;
        };
        auto needType = [&]() {
            if (st.current)
                return true;
            why = key + QStringLiteral(" before the first TypeNo.");
            r = RowResult::Fail;
            return false;
        };
        auto count = [&](qint32 n, bool accepted) {
            if (!accepted) {
                why = key + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" is out of range");
                r = RowResult::Fail;
            }
        };

        qint32 n = 0;
        if (key == kVersionKey) {
            Version = f.at(1);
        } else if (key == u"DeviceType") {
            DeviceType = f.at(1);
        } else if (key == u"DeviceName") {
            DeviceName = f.at(1);
        } else if (key == u"TypeMax") {
            if (number(n)) {
                count(n, setTypeMax(n));
                st.current.reset();
                st.sawTypeMax = true;
            }
        } else if (key == u"TypeNo.") {
            if (number(n)) {
                if (!st.sawTypeMax) {
                    why = QStringLiteral("TypeNo. before TypeMax");
                    r = RowResult::Fail;
                } else if (n < 1) {
                    why = QStringLiteral("TypeNo. ") + QString::number(n) + QStringLiteral(" is no type number");
                    r = RowResult::Fail;
                } else if (n > TypeMax()) {
                    r = RowResult::Stop;
                } else {
                    st.current = m_types[size_t(n) - 1];
                    st.current->TypeNo = n;
                }
            }
        } else if (key == u"TypeName") {
            if (needType())
                st.current->setTypeName(f.at(1));
        } else if (key == u"R/W(1/0)") {
            if (needType())
                st.current->RW = f.at(1);
        } else if (key == u"StartDelayTimer(Sec)") {
            if (needType() && number(n))
                st.current->StartDelayTimer = n;
        } else if (key == u"CommDeviceChangeTimer(mSec)") {
            if (needType() && number(n))
                st.current->CommDeviceChangeTimer = n;
        } else if (key == u"TransTimingTimer(mSec)") {
            if (needType() && number(n))
                st.current->TransTimingTimer = n;
        } else if (key == u"NoResponseJudgmentTimer(mSec)") {
            if (needType() && number(n))
                st.current->NoResponseJudgmentTimer = n;
        } else if (key == u"ReferenceMax") {
            if (needType() && number(n))
                count(n, st.current->setRefMax(n));
        } else if (key == u"Reference") {
            if (needType()) {
                qint32 c = 0;
                if (f.size() < 3) {
                    why = QStringLiteral("Reference with fewer than three fields");
                    r = RowResult::Fail;
                } else if (readWholeNumber(f.at(1), n) && readWholeNumber(f.at(2), c)
                           && (c < 0 || c > clsType::kMaxRefCount)) {
                    // The device takes a two-digit count per group.
                    why = QStringLiteral("Reference count ") + QString::number(c) + QStringLiteral(" is out of range");
                    r = RowResult::Fail;
                } else {
                    st.current->addRef(f.at(1) + u',' + f.at(2));
                }
            }
        } else if (key == u"ScreenInfoMax") {
            if (needType() && number(n))
                count(n, st.current->setScrMax(n));
        } else if (key == u"ScreenInfo") {
            if (needType()) {
                if (f.size() < 4) {
                    why = QStringLiteral("ScreenInfo with fewer than four fields");
                    r = RowResult::Fail;
                } else {
                    st.current->addScr(f.at(1) + u',' + f.at(2) + u',' + f.at(3));
                }
            }
        }

        if (r == RowResult::Stop)
            break;
        if (r == RowResult::Fail) {
            m_sReadError = QStringLiteral("line ") + QString::number(in.lineNo()) + QStringLiteral(": ") + why;
            return false;
        }
    }
    return true;
}
