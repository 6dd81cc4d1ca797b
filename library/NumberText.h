#pragma once
// Numbers read from text and from loosely typed values the way the
// program's files, CSV fields and device replies write them, and the
// shortest text a number is written back as. "." is the only decimal point:
// these texts never come from the user's locale.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtEndian>

class QDate;
class QTime;

class NumberText
{
public:
    // A decimal or "&H" hexadecimal number ("&HFFFFFFFF" is -1: eight
    // digits are a 32-bit pattern), "True" (-1) or "False" (0), blanks
    // around it allowed. Returns false, leaving out alone, for anything
    // else.
    static bool read(QStringView text, double &out);
    // The value as a number: empty 0, flags -1/0, numbers as they are, a
    // text by read(), a date as days since 1899-12-30 with the time as the
    // fraction. Returns false for a text that is no number and for other
    // kinds (arrays, objects).
    static bool fromVariant(const QVariant &v, double &out);
    // d rounded to a whole number, halves to the even neighbour; false when
    // it is not finite or lies outside [lo, hi].
    static bool wholeInRange(double d, double lo, double hi, double &out);
    // Days since 1899-12-30, the time of day (when valid) as the fraction.
    static double dateSerial(const QDate &d, const QTime &t);
    static bool isWholeType(int metaType);
    static bool isFloatType(int metaType);
    // 0..15 for a hexadecimal digit, else -1.
    static int hexValue(QChar c);

    // The shortest text that reads back as the same number, "." as the
    // point and "E+nn"/"E-nn" for the exponent, the fixed form within
    // [1e-5, 1e15) (floats: [1e-5, 1e7)); "NaN", "Infinity", "-Infinity".
    static QString shortest(double v);
    static QString shortest(float v);

    // The T stored little-endian at byte `start` of a byte-array value;
    // false when v is no byte array or too short.
    template <typename T>
    static bool bytesAt(const QVariant &v, qint32 start, T &out)
    {
    if (v.typeId() != QMetaType::QByteArray || start < 0)
        return false;
    const QByteArray b = v.toByteArray();
    if (qint64(start) + qint64(sizeof(T)) > qint64(b.size()))
        return false;
    out = qFromLittleEndian<T>(b.constData() + start);
    return true;
    }

    // value's bytes, little-endian.
    template <typename T>
    static QByteArray littleEndianBytes(T value)
    {
    QByteArray b(qsizetype(sizeof(T)), '\0');
    qToLittleEndian<T>(value, b.data());
    return b;
    }

    // The byte and text forms behind clsLibrary's members of the same names (see there).
    static QByteArray toByteArray(const QVariant &vVal);
    static QByteArray UniToAnsi(const QString &strBuf, QByteArray &bytebuf);
    static QByteArray reverseByteArray(QByteArray &bValue, qint32 &lStartIndex, qint32 &lEndIndex,
                                       bool bDoOrgChange);
    static QString toHexString(const QByteArray &buf, const QString &BetweenStr, qint32 lSize);
    static QByteArray HexStringToByteArray(const QString &sValue);
    static QString get0FillStr(qint32 lData, qint32 lSize, bool bWhenSizeOverCut);
};
