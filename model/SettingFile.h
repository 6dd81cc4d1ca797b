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
// newer file, a mode, count or list length out of range, a missing section
// or a device number beyond the slots refuses it. A key the file lacks keeps
// the object's value, which is then added to the file (so an older file
// gains the keys it lacks), in one write after the whole file was read.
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

    // ".k4N" for mode 0 (Normal), ".k4S" for 1 (Simple R/W), ".k4C" for 2
    // (Compatible); "" for any other mode.
    static QString extension(qint32 lDeviceMode);

    // Writes d into sFileName (see clsCommonData::save). False, with sError
    // set to a text the caller can show, when the path is refused or the
    // file could not be written; the file and d are then unchanged.
    static bool write(clsCommonData &d, const QString &sFileName, QString &sError);
    // Reads sFileName into d (see clsCommonData::load). False, with sError
    // set, when the file is missing or refused; d and the file are then
    // unchanged. progress is not owned and may be nullptr.
    static bool read(clsCommonData &d, const QString &sFileName, ProgressSink *progress, QString &sError);
};
