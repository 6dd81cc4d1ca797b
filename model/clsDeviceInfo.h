#pragma once
// One instrument definition file in memory: the category text, the model
// name and the types (clsType) with their timers, reference rows and screen
// rows.
//
// The file is cp932 text, one row per line, split at every "," (no
// quoting); field 0 is the key, compared exactly. Rows with fewer than two
// fields and rows with unknown keys are ignored. The rows:
//
//   KV4D Device Information File Version,1      Version
//   DeviceType,<category in words>              DeviceType
//   DeviceName,<model>                          DeviceName
//   TypeMax,n                                   n types, numbered 1..n
//   TypeNo.,k                                   the rows below fill type k
//   TypeName,<name>                             its name ("Type" & k if none)
//   R/W(1/0),<text>                             RW
//   StartDelayTimer(Sec),n  CommDeviceChangeTimer(mSec),n
//   TransTimingTimer(mSec),n  NoResponseJudgmentTimer(mSec),n
//   ReferenceMax,n   then n rows  Reference,<reference number>,<count>
//   ScreenInfoMax,n  then n rows  ScreenInfo,<row>,<label>,<reference>
//
// A "TypeNo." above TypeMax ends the reading there (what was read stays):
// some files carry rows for more types than they announce.
//
// The type list runs 0..TypeMax: type k sits at element k - 1 and the last
// element is a spare no row fills. A new definition has TypeMax 0 and a
// list of one element holding no type.
#include "clsType.h"

#include <QString>
#include <memory>
#include <vector>

class clsDeviceInfo
{
public:
    // The instrument command numbers types with two digits.
    static constexpr qint32 kMaxTypes = 99;

    clsDeviceInfo();
    clsDeviceInfo(clsDeviceInfo &&) = default;
    clsDeviceInfo &operator=(clsDeviceInfo &&) = default;
    clsDeviceInfo(const clsDeviceInfo &) = delete;
    clsDeviceInfo &operator=(const clsDeviceInfo &) = delete;

    QString DeviceType;
    QString DeviceName;
    QString Version;

    // Highest index of the type list (the number of types).
    qint32 TypeMax() const;
    // Discards the types and makes n + 1 new ones, element i numbered i + 1.
    // A value outside 0..kMaxTypes is refused: false and the list stays.
    bool setTypeMax(qint32 n);
    // The type at element Index (its TypeNo is Index + 1); null outside the
    // list and for the element of a new definition. The definition and
    // every holder of the pointer share the type.
    std::shared_ptr<clsType> ParamType(qint32 Index) const;
    // True when 0 <= Index <= TypeMax.
    bool CheckTypeIdx(qint32 Index) const;

    // Reads the file sPath into this object, which first becomes a new,
    // empty definition: nothing of an earlier read survives, whatever the
    // file holds. Returns true when the file was read to its end or to a
    // "TypeNo." above TypeMax. Returns false, with ReadError() saying why,
    // when the file does not exist or cannot be read (the definition stays
    // empty), or when a row cannot be carried out: a number field that is no
    // number, a count outside the bounds of clsType and kMaxTypes, a
    // "TypeNo." below 1 or before any "TypeMax", a type row before the first
    // "TypeNo.", a "Reference" row with fewer than three fields or a
    // "ScreenInfo" row with fewer than four. The reading ends at that row;
    // what was read before it stays. The file is read from disk every time;
    // only the parsing of contents read before is reused, and the result is
    // this object's own (no type is shared with any other definition).
    bool readDeviceInfo(const QString &sPath);
    // Why the last read ended early, with the line number ("line 12:
    // TypeNo. 0 is no type number"); empty after a clean read.
    QString ReadError() const { return m_sReadError; }

private:
    // Fills this new definition from a file's contents; the result of
    // readDeviceInfo.
    bool parse(const QByteArray &contents);
    // A definition equal to this one with types of its own.
    clsDeviceInfo copy() const;

    std::vector<std::shared_ptr<clsType>> m_types;
    QString m_sReadError;
};
