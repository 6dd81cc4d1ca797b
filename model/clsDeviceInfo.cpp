#include "clsDeviceInfo.h"

#include "AnsiLineReader.h"
#include "mdlRegister.h"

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

bool clsDeviceInfo::readDeviceInfo(const QString &sPath)
{
    // A fresh definition first: a file that is missing, or that lacks its
    // count rows, must never show the previous model's types as its own.
    *this = clsDeviceInfo();

    AnsiLineReader in(sPath);
    if (!in.isOpen()) {
        m_sReadError = QStringLiteral("cannot open ") + sPath;
        return false;
    }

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
