#pragma once
// Numbers and dates written through a format text ("#,##0.00", "0%",
// "yyyy/mm/dd hh:nn:ss", quoted and "\" literals), as the program's
// reports, logs and screens write them, with the separators the caller
// gives; and the formats of the user's locale the program starts from.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QDate;
class QTime;

class ValueFormat
{
public:
    // Characters that stand for parts of a formatted value.
    struct Separators
    {
        QChar decimalPoint;
        QChar dateSeparator;
        QChar timeSeparator;
    };
    // ".", "/", ":".
    static const Separators kPlainSeparators;

    // The plain text of a value, as Basic writes one: "True"/"False", whole
    // numbers in full, other numbers by NumberText::shortest, dates as
    // "yyyy/MM/dd HH:mm:ss" (or the part they have); "" for other kinds.
    static QString plainText(const QVariant &v);
    // v through fmt: a date, time or date-time by formatDate, a number (or
    // a text, flag or empty value that reads as one) by formatNumber; the
    // plain text for an empty fmt and for anything else.
    static QString format(const QVariant &v, const QString &fmt, const Separators &seps);
    // The first section of fmt (up to ";"): "0" a digit always written, "#"
    // one written when there is one, "." the point, "," anywhere before the
    // point groups by thousands, "%" multiplies by 100; the leftmost integer
    // placeholder takes every digit left over. Halves round away from zero,
    // as the value reads to 15 digits (2.675 gives 2.68).
    static QString formatNumber(double value, const QString &fmt, const Separators &seps);
    // "yyyy"/"yy"/"y" (day of the year), "mm" month or minute (after an hour
    // or before seconds), "dd", "hh", "nn", "ss"; one letter for no padding.
    static QString formatDate(const QDate &date, const QTime &time, const QString &fmt, const Separators &seps);

    // s with blanks in front up to width characters.
    static QString rightAligned(const QString &s, qint32 width);
    // n blanks ("" for n <= 0).
    static QString blanks(qint32 n);

    // The user's date separator and the long ("YYYY/MM/DD") and short
    // ("YY/MM/DD") date orders of the user's short date format.
    static void userDateFormats(QString &separator, QString &longFmt, QString &shortFmt);
    // The user's decimal point and time separator, each as the decimal text
    // of its character code ("46" for ".").
    static void userSeparators(QString &decimalPointCode, QString &timeSeparatorCode);
    // The Windows primary language number of the user's language (0x11
    // Japanese, 0x09 English...), 0 for one the program does not know.
    static qint32 userPrimaryLanguage();

    // The text forms behind clsLibrary's members of the same names (see there).
    static QString formatRealNum(const QVariant &realNum, qint32 IntCount, qint32 SigDigit, qint32 DecFractCount);
    static QDateTime NowEx(qint32 &lMSec);
    static QString formatNowEx(const QString &sFmt, const QString &sQuort1, const QString &sQuort2);
    static QString toCtrStr(const QString &sCtrlStr);
    static QString getDataToken(const QString &sData, const QString &sTokenCh);
    static QString getKeyToken(const QString &sData, const QString &sTokenCh);
    static QString getCommandLine(const QString &strC, const QString &strP, qint16 UcaseFlag);

    // As the clsLibrary member.
    static QString matchingPattern(const QString &myPattern, const QString &myString);
};
