#include "clsType.h"

#include "mdlRegister.h"

#include <limits>

namespace {

bool resetRows(QStringList &rows, qint32 &pos, qint32 n, qint32 limit)
{
    if (n < 0 || n > limit)
        return false;
    rows = QStringList(qsizetype(n) + 1, QString());
    pos = 0;
    return true;
}

QString rowAt(const QStringList &rows, qint32 index)
{
    return index >= 0 && index < rows.size() ? rows.at(index) : QString();
}

void setRow(QStringList &rows, qint32 index, const QString &value)
{
    if (index >= 0 && index < rows.size())
        rows[index] = value;
}

void appendRow(QStringList &rows, qint32 &pos, const QString &value)
{
    setRow(rows, pos, value);
    if (pos < std::numeric_limits<qint32>::max())
        ++pos;
}

} // namespace

QString clsType::TypeName() const
{
    return m_bNamed ? m_sTypeName : QStringLiteral("Type") + QString::number(TypeNo);
}

void clsType::setTypeName(const QString &sName)
{
    m_sTypeName = sName;
    m_bNamed = true;
}

qint32 clsType::RefMax() const
{
    return qint32(m_refs.size()) - 1;
}

bool clsType::setRefMax(qint32 n)
{
    return resetRows(m_refs, m_refPos, n, kMaxRefRows);
}

QString clsType::ref(qint32 Index) const
{
    return rowAt(m_refs, Index);
}

void clsType::setRef(qint32 Index, const QString &sValue)
{
    setRow(m_refs, Index, sValue);
}

void clsType::addRef(const QString &sValue)
{
    appendRow(m_refs, m_refPos, sValue);
}

qint32 clsType::GetRefNum(qint32 Index) const
{
    qint32 v = 0;
    return readWholeNumber(ref(Index).section(u',', 0, 0), v) ? v : 0;
}

qint32 clsType::GetRefNumCount(qint32 Index) const
{
    const QString row = ref(Index);
    qint32 num = 0, count = 0;
    if (!readWholeNumber(row.section(u',', 0, 0), num))
        return 0;
    return readWholeNumber(row.section(u',', 1, 1), count) ? count : 0;
}

qint32 clsType::ScrMax() const
{
    return qint32(m_scrs.size()) - 1;
}

bool clsType::setScrMax(qint32 n)
{
    return resetRows(m_scrs, m_scrPos, n, kMaxScrRows);
}

QString clsType::Scr(qint32 Index) const
{
    return rowAt(m_scrs, Index);
}

void clsType::setScr(qint32 Index, const QString &sValue)
{
    setRow(m_scrs, Index, sValue);
}

void clsType::addScr(const QString &sValue)
{
    appendRow(m_scrs, m_scrPos, sValue);
}
