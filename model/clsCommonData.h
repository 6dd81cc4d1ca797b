#pragma once
// The settings object of one configuration: the operating mode, the PLC
// maker, the device count, every register address of the common settings,
// the instrument slots and the two Simple R/W lists. The main window makes
// one for the whole run and hands the same object to every screen.
//
// Modes: model/DeviceMode.h (Normal, SimpleRW, Compatible). PLC makers:
// model/PlcMaker.h.
//
// Addresses are held as numbers. The address properties take and give text
// in one of the two program-wide register kinds (gTrigRegKind for the
// trigger registers, gDataRegKind for the data registers; kind 1 is
// hexadecimal "W", anything else decimal "D"); a Let whose text does not
// parse keeps the old number, and no Let clamps (checkTAddres and
// checkDAddres do). Computed addresses may run past 32000 and are shown as
// they are.
//
// The object owns its 32 slots (0..31; devices are numbered 1..31, slot 0
// carries none) and its two lists of 201 entries (1..200 used, entry 0
// carries nothing). It never replaces them: a pointer a caller got stays
// good for the object's life.
//
// Only the user-interface thread uses it.
#include "model/DeviceMode.h"
#include "model/PlcMaker.h"
#include "model/ProgressSink.h"
#include "model/UserPrompt.h"
#include "model/clsComm.h"
#include "model/clsDeviceData.h"
#include "model/clsRWData.h"
#include "model/clsRefDic.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class clsCommonData
{
public:
    // Slots 0..kMaxDevice, devices 1..kMaxDevice; list entries
    // 0..kMaxRWEntry, used from 1.
    static constexpr qint32 kMaxDevice = 31;
    static constexpr qint32 kMaxRWEntry = 200;

    // Mode 0, one device, the defaults of ClearData; sDataFileName from the
    // program INI (DATA/LastSettingData, written there when missing).
    clsCommonData();
    ~clsCommonData();
    clsCommonData(const clsCommonData &) = delete;
    clsCommonData &operator=(const clsCommonData &) = delete;

    // ---- public fields ----------------------------------------------------
    bool bWrite = false;          // kept in the setting file; nothing gives it a meaning
    bool bProConSet = true;       // program-controller trigger settings in use
    bool bCompCode = false;       // completion-code registers in use (Simple R/W)
    bool bReadTrigger = false;    // read-trigger registers in use (Simple R/W)
    qint32 lMaxRWRegista = 200;   // entries of each list counted and stored (0..200)
    qint32 PLC = PlcMaker::Mitsubishi; // model/PlcMaker.h
    QString DataPath;             // kept for the callers' sake; nothing reads it
    QString sDataFileName;        // full path of the current setting file
    clsComm oComUtil;             // frame helper of the command builders

    qint32 mlCompCode = 800;      // T: first completion-code register
    qint32 mlReadTrigger = 810;   // T: first read-trigger register
    qint32 mlWriteTrigAdr = 200;  // T: write-trigger table (Compatible)
    qint32 mTriggerAdr = 200;     // T: start of the trigger block
    qint32 mRStartAdr = 0;        // D: read-list data area (Simple R/W)
    qint32 mWStartAdr = 0;        // D: write-list data area (Simple R/W)
    qint32 mOccuTriggerAdr = 100; // D: occupation trigger; 490 in Compatible mode
    qint32 mlWriteDataAdr = 400;  // D: write data (Compatible)
    qint32 mWDataAdr = 400;       // D: program-controller write data
    qint32 mRDataAdr = 500;       // D: program-controller read data
    QString mKV4Version;          // the device's version text from the connect reply
    QString sLastErrorCode;       // last protocol error code set by a reply checker
    // The device count the two table ends are computed from: follows
    // DeviceCount; the common-settings screens set it alone while the user
    // edits the count.
    qint32 mDummyDeviceCount = 1;

    // The reference dictionary, made (empty) on first use; the object owns
    // it. Never fails.
    clsRefDic &RefDic();

    // Who answers the question of SimpleDataClear; not owned, may be
    // nullptr (then the lists are kept).
    void setUserPrompt(UserPrompt *prompt) { mPrompt = prompt; }

    // ---- address properties ----------------------------------------------
    // D kind
    QString OccuTriggerAdr() const;
    void setOccuTriggerAdr(const QString &sValue);
    QString CommCounter() const; // occupation trigger + 1
    QString DevVersion() const;  // occupation trigger + 2
    QString RStartAdr() const;
    void setRStartAdr(const QString &sValue);
    QString WStartAdr() const;
    void setWStartAdr(const QString &sValue);
    QString lWriteDataAdr() const;
    void setlWriteDataAdr(const QString &sValue);
    QString WDataAdr() const;
    void setWDataAdr(const QString &sValue);
    QString RDataAdr() const;
    void setRDataAdr(const QString &sValue);
    // T kind
    QString lCompCode() const;
    void setlCompCode(const QString &sValue);
    QString lCompCode2() const; // first completion-code register + 1
    QString lReadTrigger() const;
    void setlReadTrigger(const QString &sValue);
    QString lReadTrigger2() const; // first read-trigger register + 1
    QString lWriteTrigAdr() const;
    void setlWriteTrigAdr(const QString &sValue);
    QString TriggerAdr() const;
    void setTriggerAdr(const QString &sValue);

    // The trigger block (T kind), from the trigger address T and the
    // working count n: three words per instrument in each table.
    QString WriteTri2() const;   // T + 1
    QString ReadTri1() const;    // T + 2
    QString ReadTri2() const;    // T + 3
    QString ProConWTri1() const; // T + 4
    QString ProConWTri2() const; // T + 5
    QString ProConRTri1() const; // T + 6
    QString ProConRTri2() const; // T + 7
    QString WFinTri1() const;    // T + 10
    QString WFinTri2() const;    // T + 11
    QString RFinTri1() const;    // T + 12
    QString RFinTri2() const;    // T + 13
    QString WriteTable1() const; // T + 20
    QString WriteTable2() const; // T + 20 + 3n - 1
    QString ReadTable1() const;  // T + 120
    QString ReadTable2() const;  // T + 120 + 3n - 1

    // ---- mode, count, version ---------------------------------------------
    // Stores or returns the mode and does nothing else: a caller that
    // changes the mode calls ClearData afterwards.
    qint32 DeviceMode() const { return mlDeviceMode; }
    void setDeviceMode(qint32 lMode) { mlDeviceMode = lMode; }
    // The device count in decimal. The Let takes a whole number, kept to
    // 1..31 (a text that is no whole number changes nothing); the slots
    // from the old count + 1 up to the new one start afresh (indexes "0",
    // placement 600), and the working count follows. Lowering the count
    // touches no slot.
    QString DeviceCount() const;
    void setDeviceCount(const QString &sValue);
    // The device version as a number: the first three characters of the
    // version text with "000" appended, divided by 100 ("200D" gives 2.00,
    // "115 " 1.15); 0 when they are no number.
    float KV4Version() const;
    // The version text's last character; a blank when the text is empty.
    QString KV4Revision() const;

    // ---- display helpers ---------------------------------------------------
    // Title marks before a trigger and a data address: "@" and "*" with a
    // Mitsubishi PLC, otherwise " ".
    QString GetTTitle() const;
    QString GetDTitle() const;
    // Register prefix: "D" with any PLC but Mitsubishi; with Mitsubishi "D"
    // for kind 0, "W" for kind 1, "" for anything else.
    QString GetTRegLabel() const;
    QString GetDRegLabel() const;
    // The address text parsed in the trigger (data) register kind, kept to
    // 0..32000 and formatted again; defVal when it does not parse.
    QString checkTAddres(const QString &sAdr, qint32 defVal) const;
    QString checkDAddres(const QString &sAdr, qint32 defVal) const;

    // True when a list area and an instrument block share a register. The
    // list area holds lCount2 registers from SStartAdr (none when lCount2 is
    // 0 or less: an empty list uses no register); the instrument block runs
    // from startAdr through startAdr + lCount (its status register and
    // lCount data registers; none when lCount is negative). Both are closed
    // ranges of the registers actually used; computed in 64 bits.
    bool checkAdressOverlap(qint32 SStartAdr, qint32 startAdr, qint32 lCount, qint32 lCount2) const;

    // True while load reads a setting file.
    bool Loading() const { return mbLoading; }

    // The folder of the last setting file (DATA/LastSettingData of the
    // program INI, written there when missing) when it exists, else the
    // desktop folder. GetLastExportFolder does the same with LastExportData.
    QString GetLastFolder() const;
    QString GetLastExportFolder() const;

    // The largest start-delay timer of the chosen types of devices 1..count
    // (a slot without a type is skipped), stored for the setting file and
    // the common-setting commands; returned as its decimal text followed by
    // the translated "Sec".
    QString calcMaxTimer();
    qint32 MaxTimer() const { return mlMaxTimer; }

    // Back to the defaults of the current mode: every slot's indexes "0",
    // count 1, the default addresses, no file name, PLC 0, both register
    // kinds 0, empty lists; bProConSet False in Simple R/W mode, occupation
    // trigger 490 in Compatible mode; every slot reset for the mode.
    // bWrite, the device version, sLastErrorCode and the maximum timer stay.
    void ClearData();
    // Lists the instrument library again in every slot, keeping each slot's
    // category, model and type indexes: for after the data folder was
    // filled anew, since the slots list the library when they are made.
    void rereadLibrary();

    // ---- slots and lists ---------------------------------------------------
    // Slot Index (0..31), owned by this object; nullptr outside. Every call
    // writes a trace line to the program log.
    clsDeviceData *GetDeviceData(qint32 Index);
    // Entry Index (0..200) of the write list or the read list, owned by
    // this object; nullptr outside.
    clsRWData *GetWData(qint32 Index);
    clsRWData *GetRData(qint32 Index);
    // The highest entry number in 1..lMaxRWRegista that is in use (DevNo
    // not 0); 0 when none is.
    qint32 GetWDataMaxCount() const;
    qint32 GetRDataMaxCount() const;
    // How many of the entries 1..200 are in use.
    qint32 UseWCount() const;
    qint32 UseRCount() const;
    // Every entry 0..200 of both lists back to a new entry's values, Mode 0
    // in the write list and 1 in the read list.
    void ClearRWData();
    // Places the instruments one block after the other from slot 1's
    // placement (one free register between blocks, two in Compatible
    // mode), then the write-list area after the last block and the read-list
    // area 200 registers after that. Nothing is clamped.
    void DregCalc();
    // Asked before a change that makes the Simple R/W lists meaningless:
    // True at once when both lists are empty; otherwise asks the user
    // (through the prompt set with setUserPrompt) and on Yes empties both
    // lists and returns True; on No, or without a prompt, returns False and
    // changes nothing.
    bool SimpleDataClear();
    // Checks the two definition libraries: writes to the program log every
    // type whose screen rows are not its registers plus one (Normal
    // library) or plus two (Compatible library).
    void CheckDeviceData();

    // ---- setting file ------------------------------------------------------
    // Writes the configuration into sFileName (an INI file in cp932, see
    // SettingFile), creating its folder when missing, and remembers it as
    // the current and the last setting file. Keys and sections this save
    // does not write stay in the file. Returns false and sets errorString()
    // when the path is refused or the file could not be written: the file
    // on disk is then as it was and sDataFileName is unchanged.
    bool save(const QString &sFileName);
    // Reads a setting file into this object, showing progress on Owner
    // (not owned; nullptr shows none) and letting pending events run after
    // each section. True when the file was read; keys the file lacks keep
    // the object's values and are added to the file. Returns false and sets
    // errorString() when the file is missing or refused (see SettingFile for
    // what it must hold); this object, the register kinds and the file are
    // then exactly as they were.
    bool load(const QString &sFileName, ProgressSink *Owner = nullptr);
    // Whether load would take sFileName once this object is cleared
    // (ClearData), without clearing or reading anything into it: no field,
    // no program-wide value and no file changes. Returns false and sets
    // errorString() when load would refuse the file.
    bool checkLoad(const QString &sFileName);
    // Why the last save, load or checkLoad failed; empty after one that
    // succeeded.
    QString errorString() const { return msFileError; }

    // ---- command set -------------------------------------------------------
    // Builders: the whole frame (STX through CR LF, block check included)
    // from the current settings, as bytes; they change nothing. Fields:
    // (w) a decimal number zero-filled to w characters (a longer one keeps
    // its last w digits), flags 0/1, addresses always in decimal. A frame
    // that cannot be built (see each) is the empty array. The caller owns
    // the result.
    //
    // 90 connect and 91 end of the transfer.
    QByteArray MakeCMDConnect() const;
    QByteArray MakeCMDDisConnect() const;
    // 92: mode, PLC maker, trigger and data register kind.
    QByteArray MakeSetModeWrite() const;
    QByteArray MakeSetModeRead() const;
    // The common setting of the mode: 00 Normal (count (2), maximum timer
    // (2), occupation trigger, trigger block, write data, read data (5)),
    // 40 Simple R/W (count, timer, occupation, write-list and read-list
    // start), 50 Compatible (count, timer, occupation, write-trigger table,
    // write data). Empty for a mode outside 0..2.
    QByteArray MakeCMDCommonWrite() const;
    QByteArray MakeCMDCommonRead() const;
    // 41 (Mode 0, write list) or 42 (Mode 1, read list): one entry, sent as
    // its number - 1 (4), device number (2) and reference number (5; 0 when
    // it is no number). Any Mode but 1 means the write list. Empty for an
    // Index outside 1..200.
    QByteArray MakeCMDSimple(qint32 Mode, qint32 Index) const;
    QByteArray MakeCMDSimpleRead(qint32 Mode, qint32 Index) const;
    // 43: program-controller triggers in use, trigger block, read data,
    // write data.
    QByteArray MakeCMDProCon() const;
    QByteArray MakeCMDProConRead() const;
    // 44: completion code in use, its register, read trigger in use, its
    // register.
    QByteArray MakeCMDCompCode() const;
    QByteArray MakeCMDCompCodeRead() const;
    // 01..31: instrument Index: placement (5), the six reference groups of
    // the chosen type (number (5), count (2); 0 for a group it does not
    // use), its three millisecond timers (3), and, only for a device of at
    // least version gMinVersion, the category, model and type counted from
    // 1 (2 each). Empty for an Index outside 1..31.
    QByteArray MakeCMDDeviceWrite(qint32 Index) const;
    QByteArray MakeCMDDeviceRead(qint32 Index) const;

    // Checkers: each takes a whole reply (the reply to a read, or to the
    // connect command) and stores what it carries. A reply with too few
    // fields fails with sLastErrorCode "4". A number that would select a
    // slot, an entry, a mode, a maker or a count outside what exists (or an
    // instrument index outside this computer's library) fails with "3" and
    // stores nothing. A field that is no number leaves its target as it
    // was. sLastErrorCode is never cleared here.
    //
    // 90: true when the status is 1; stores the version text (element 3
    // without blanks, "115 " when the reply has none) whatever the status.
    bool CheckConnectResp(const QByteArray &sResp);
    // 92 read: mode, maker and both register kinds (a kind other than 0 or
    // 1 is taken as 0 with "3", and the reply still counts); then every
    // slot is reset for the mode.
    bool CheckSetModeResp(const QByteArray &sMsg);
    // 00/40/50 read: "True" or "False". Count, maximum timer and
    // occupation trigger, then the mode's addresses.
    QString CheckCommonResp(const QByteArray &sMsg);
    // 41/42 read: "True" or "False". The entry the reply names (its code
    // chooses the list) gets the device number and, when the reference
    // dictionary knows the reference for that device, the device, parameter
    // and reference; otherwise empty texts.
    QString CheckSimpleResp(const QByteArray &sMsg);
    // 43 read: "True" or "False"; the reply carries the write data before
    // the read data.
    QString CheckProConResp(const QByteArray &sMsg);
    // 44 read: "True" or "False".
    QString CheckCompCodeResp(const QByteArray &sMsg);
    // 01..31 read: the instrument the reply names gets its placement,
    // category, model and type (sent counted from 1) and its type the three
    // timers.
    bool CheckDeviceResp(const QByteArray &sMsg);
    // A register-kind field: 0 or 1; anything else gives 0 and sets
    // sLastErrorCode "3".
    qint32 ToRegSelect(const QByteArray &sReg);

private:
    friend class SettingFile;
    friend class CommandSet;

    UserPrompt *mPrompt = nullptr;
    std::unique_ptr<clsRefDic> mRefDic;

    qint32 mlDeviceMode = DeviceMode::Normal;
    std::array<std::unique_ptr<clsDeviceData>, kMaxDevice + 1> mDevices;
    qint32 mlDeviceCount = 1;
    std::vector<clsRWData> mWDataList; // 0..200, never resized
    std::vector<clsRWData> mRDataList;
    qint32 mlMaxTimer = 0;
    bool mbLoading = false;
    // Cached answer of the spreadsheet test of the report export.
    [[maybe_unused]] bool mbExcelUnchecked = true;
    [[maybe_unused]] bool mbExcelReady = false;
    QString msFileError;


    QString trig(qint64 lValue) const;
    QString data(qint64 lValue) const;
    QString lastFolderOf(const QString &sKey) const;
    static qint32 maxUsed(const std::vector<clsRWData> &list, qint32 lMax);
    static qint32 countUsed(const std::vector<clsRWData> &list);
};
