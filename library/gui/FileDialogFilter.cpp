#include "FileDialogFilter.h"

QList<FileDialogFilter::Pair> FileDialogFilter::parse(const QString &sFilter)
{
    QList<Pair> out;
    const QStringList parts = sFilter.split(QChar(0));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        Pair p{parts[i], {}};
        for (const QString &pat : parts[i + 1].split(u';')) {
            const QString t = pat.trimmed();
            if (!t.isEmpty())
                p.patterns << t;
        }
        if (!p.patterns.isEmpty())
            out << p;
    }
    return out;
}

QString FileDialogFilter::toQtFilter(const Pair &pair)
{
    QStringList pats;
    for (const QString &p : pair.patterns)
        pats << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    const QString group = u'(' + pats.join(u' ') + u')';
    if (pair.description.endsWith(group))
        return pair.description;
    return pair.description + u' ' + group;
}

QStringList FileDialogFilter::toQtFilters(const QList<Pair> &pairs)
{
    QStringList out;
    for (const Pair &p : pairs)
        out << toQtFilter(p);
    return out;
}

QString FileDialogFilter::extensionOf(const Pair &pair)
{
    if (pair.patterns.isEmpty())
        return QString();
    const QString &first = pair.patterns.first();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains(u'*') || ext.contains(u'?') || ext.startsWith(u'.') || ext.endsWith(u'.'))
        return QString();
    return ext;
}

QString FileDialogFilter::withExtension(const QString &path, const QString &ext)
{
    QString e = ext;
    if (e.startsWith(u'.'))
        e.remove(0, 1);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (e.isEmpty() || name.isEmpty() || name.contains(u'.'))
        return path;
    return path + u'.' + e;
}
