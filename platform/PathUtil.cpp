#include "PathUtil.h"

#include <QDir>
#include <QFileInfo>

QString PathUtil::joinPath(const QString &a, const QString &b)
{
    return joinPath(QStringList{a, b});
}

QString PathUtil::joinPath(const QStringList &parts)
{
    QString out;
    bool first = true;
    for (QString p : parts) {
        p.replace('\\', '/');
        if (p.isEmpty())
            continue;
        if (first) {
            out = p;
            first = false;
        } else {
            while (out.endsWith('/') && out.size() > 1)
                out.chop(1);
            while (p.startsWith('/'))
                p.remove(0, 1);
            if (!out.endsWith('/'))
                out += '/';
            out += p;
        }
    }
    return out;
}

QString PathUtil::resolveNoCase(const QString &dir, const QString &name)
{
    const QString exact = joinPath(dir, name);
    if (QFileInfo::exists(exact) || name.contains('/') || name.contains('\\'))
        return exact;
    QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return joinPath(dir, e);
    return exact;
}

bool PathUtil::isPlainName(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

bool PathUtil::holdsReservedChar(const QString &name)
{
    for (QChar c : name)
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return true;
    return false;
}
