#pragma once
// The colour names of the program ("vbRed", "vbOrange", "vbButtonFace"...)
// and their values. A colour value is 32 bits: red in the low byte, then
// green, then blue (red + 256 × green + 65536 × blue); values from
// hexadecimal 80000000 up name system colours, 80000000 + index.
//
// Two tables: the display table of 45 names with their descriptions (what
// the library lists, index 0..44, the last entry an empty name "Option"),
// and the value table behind the conversions (16 plain colours under 17
// names, 25 system colours under 27 names). Names compare exactly (case
// matters).
#include <QList>
#include <QString>
#include <optional>

class ColorNames
{
public:
    struct Entry {
        QString name;
        QString comment;
    };
    struct Value {
        QString name;
        quint32 value;
    };

    // The display table, 45 entries in index order.
    static const QList<Entry> &displayTable();

    // The 17 plain names with their values, in table order ("vbLightRed"
    // before "vbPink", which shares its value).
    static const QList<Value> &plainColors();
    // The system-colour names, index 0..24 in order.
    static const QList<QString> &systemNames();

    // The value of a plain or system-colour name ("vb3DFace" and
    // "vb3DShadow" are system colours 15 and 16 as well); nullopt for any
    // other text.
    static std::optional<quint32> valueOf(const QString &name);
    // The first plain name whose value is `value`; "" when none.
    static QString plainName(quint32 value);

    // The fixed value of system colour 0..24 used when the desktop cannot
    // tell (the classic grey desktop scheme); 0 outside 0..24.
    static quint32 defaultSystemColor(int index);

    // red + 256 × green + 65536 × blue, each part taken as 0..255.
    static constexpr quint32 rgb(quint32 r, quint32 g, quint32 b)
    {
        return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
    }
    static constexpr quint32 SystemBase = 0x80000000u;
    static constexpr int SystemCount = 25;
};
