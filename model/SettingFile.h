#pragma once
// The setting file: one whole configuration as an INI file in cp932 with
// CR LF line ends, written by clsCommonData::save and read back by
// clsCommonData::load.
//
//   [SYSTEM]   PLC, TrigReg, DataReg, DataInfo ("KV4 Setting Data File"),
//              DataVersion (1), lDeviceCount, bWrite, TriggerAdr, WDataAdr,
//              RDataAdr, lMaxTimer, DeviceMode, OccuTriggerAdr, bProConSet,
//              RStartAdr, WStartAdr, bCompCode, lCompCode, bReadTrigger,
//              lReadTrigger, lMaxRWRegista, lWriteTrigAdr, lWriteDataAdr
//   [Device1] .. [Device<lDeviceCount>]
//              FolderIndex, DeviceIndex, TypeIndex, lDReg, CategoryName,
//              DeviceName, TypeName
//   [WData1] .. [WData<lMaxRWRegista>], then [RData1] ..
//              Mode, No, DevNo, DevName, ParamName, RefNo, DAddress
//
// Whole numbers are decimal, flags "True"/"False", addresses in the file's
// own register kinds (TrigReg for the trigger registers, DataReg for the
// data registers: decimal, or upper-case hexadecimal without prefix for
// kind 1), so the kinds are read before any address. The list sections are
// written in every mode and read only in Simple R/W mode. The file's
// extension tells the mode to the user only; the mode is DeviceMode.
//
// Writing replaces values in place and adds what is missing: sections and
// keys a save does not write (an instrument above the current count) stay in
// the file. The whole file is written at once and replaced atomically, so a
// failed save leaves the previous file as it was.
//
// Reading checks the whole file before it changes anything: a foreign or
// newer file, a mode, count or list length that is no whole number or out
// of range, a missing section, a device number beyond the slots, a library
// choice, PLC maker or register kind that does not exist, or an address the
// device's five-digit fields cannot carry refuses it. A key the file lacks
// (or holds empty) keeps the object's value, which is then added to the
// file (so an older file gains the keys it lacks), in one write after the
// whole file was read.
#include <QString>

class clsCommonData;
class ProgressSink;

class SettingFile
{
public:
    // The identity text of section SYSTEM, key DataInfo.
    static const QString kDataInfo;
    // The highest DataVersion the reader takes.
    static constexpr float kDataVersion = 1.0f;

    // ".k4N" for DeviceMode::Normal, ".k4S" for SimpleRW, ".k4C" for
    // Compatible; "" for any other mode.
    static QString extension(qint32 lDeviceMode);

    // Writes d into sFileName (see clsCommonData::save) and remembers it as
    // d's file and the program's last setting file. Returns false and sets
    // errorString() when the path is refused or the file could not be
    // written; the file, d and the program INI are then unchanged.
    bool write(clsCommonData &d, const QString &sFileName);
    // Reads sFileName into d (see clsCommonData::load). Returns false and
    // sets errorString() when the file is missing or refused; d, the
    // program-wide register kinds, the file and the program INI are then
    // unchanged. progress is not owned and may be nullptr.
    bool read(clsCommonData &d, const QString &sFileName, ProgressSink *progress);
    // Whether read() would take sFileName into a configuration cleared in
    // mode lCurrentMode (the mode a file without DeviceMode keeps). Only
    // reads: no settings object, no program-wide value and no file is
    // changed. Returns false and sets errorString() when read() would
    // refuse the file.
    bool check(const QString &sFileName, qint32 lCurrentMode);

    // Why the last call failed, as a text the caller can show; empty after
    // one that succeeded.
    QString errorString() const { return m_error; }

private:
    QString m_error;
};
