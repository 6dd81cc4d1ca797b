#include "platform/serial/PortMap.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace {

struct SortKey
{
    int group;
    QString stem;
    qint64 number; // -1 when the name has no trailing digits
    QString path;
};

SortKey keyOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    SortKey k;
    k.stem = name.left(digits);
    bool ok = false;
    const qint64 n = name.mid(digits).toLongLong(&ok);
    k.number = ok ? n : -1;
    k.path = path;
    if (k.stem == u"ttyUSB")
        k.group = 0;
    else if (k.stem == u"ttyACM")
        k.group = 1;
    else if (k.stem == u"ttyS")
        k.group = 2;
    else
        k.group = 3;
    return k;
}

} // namespace

PortMap::PortMap(Override override, Discovery discovery)
    : m_override(std::move(override))
    , m_discovery(std::move(discovery))
{
}

QString PortMap::devicePath(int n) const
{
    if (n < FirstPort || n > LastPort)
        return QString();
    if (m_override) {
        const QString o = m_override(n).trimmed();
        if (!o.isEmpty())
            return o.startsWith(u'/') ? o : QStringLiteral("/dev/") + o;
    }
    const QStringList found = sortDevices(m_discovery ? m_discovery() : systemDevices());
    if (n <= found.size())
        return found.at(n - 1);
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

QStringList PortMap::sortDevices(const QStringList &paths)
{
    std::vector<SortKey> keys;
    keys.reserve(paths.size());
    for (const QString &p : paths)
        if (!p.isEmpty())
            keys.push_back(keyOf(p));
    std::sort(keys.begin(), keys.end(), [](const SortKey &a, const SortKey &b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.stem != b.stem)
            return a.stem < b.stem;
        if (a.number != b.number)
            return a.number < b.number;
        return a.path < b.path;
    });
    QStringList out;
    for (const SortKey &k : keys)
        if (out.isEmpty() || out.last() != k.path)
            out << k.path;
    return out;
}

QStringList PortMap::systemDevices()
{
    QStringList out;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &p : ports)
        out << p.systemLocation();
    return out;
}
