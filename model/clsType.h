#pragma once
// One type of an instrument definition (clsDeviceInfo): its number, the
// four communication timers, the reference rows that make up the
// instrument's register block and the rows the per-instrument screen shows.
//
// Both row lists run from index 0 to their Max; rows are appended in file
// order and a row beyond the list is dropped, so the element at Max stays
// empty when the file carries exactly Max rows. A new type has both lists
// of one empty element.
#include <QString>
#include <QStringList>

class clsType
{
public:
    // Bounds of what the instrument command can carry: six reference groups
    // with a two-digit count each. A screen carries one row per register or
    // bit and a few more; 999 is far above any instrument.
    static constexpr qint32 kMaxRefRows = 6;
    static constexpr qint32 kMaxRefCount = 99;
    static constexpr qint32 kMaxScrRows = 999;

    clsType() = default;

    qint32 TypeNo = 0;
    QString RW;                          // "R/W(1/0)" as written; nothing reads it
    qint32 StartDelayTimer = 0;          // seconds
    qint32 CommDeviceChangeTimer = 0;    // milliseconds
    qint32 TransTimingTimer = 0;         // milliseconds
    qint32 NoResponseJudgmentTimer = 0;  // milliseconds

    // The stored name, or "Type" & TypeNo when none was stored.
    QString TypeName() const;
    void setTypeName(const QString &sName);

    // Highest index of the reference rows.
    qint32 RefMax() const;
    // A new list 0..n of empty rows, append position back to 0. A value
    // outside 0..kMaxRefRows is refused: false and the list stays.
    bool setRefMax(qint32 n);
    // The row at Index ("30101,6"), "" outside the list.
    QString ref(qint32 Index) const;
    // Replaces the row at Index; ignored outside the list.
    void setRef(qint32 Index, const QString &sValue);
    // Stores the row at the append position when that lies in the list, and
    // advances the position in any case.
    void addRef(const QString &sValue);
    // Field 0 of row Index as a whole number; 0 when it is none ("-") or
    // the row does not exist.
    qint32 GetRefNum(qint32 Index) const;
    // Field 1 of row Index as a whole number when field 0 is a number; 0
    // otherwise, and when field 1 is no number.
    qint32 GetRefNumCount(qint32 Index) const;

    // The same for the screen rows ("1,PV,30101"); the bound is kMaxScrRows.
    qint32 ScrMax() const;
    bool setScrMax(qint32 n);
    QString Scr(qint32 Index) const;
    void setScr(qint32 Index, const QString &sValue);
    void addScr(const QString &sValue);

private:
    QString m_sTypeName;
    bool m_bNamed = false;
    QStringList m_refs{QString()};
    qint32 m_refPos = 0;
    QStringList m_scrs{QString()};
    qint32 m_scrPos = 0;
};
