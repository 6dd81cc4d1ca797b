#pragma once
// One instrument slot of the settings object: which definition is chosen,
// as a cascade of three choices (a category folder of the definition
// library, a model file in it, a type of that model), the lists each choice
// is made from, the definition read from the chosen file, and the
// instrument's placement, the first register of its block in the PLC.
//
// The library is DataPath: the per-user data folder & "/Data/" (Normal and
// Simple R/W mode) or & "/Data_c/" (Compatible mode). Categories are its
// sub-folders, models the csv files in a category, both listed by name
// without regard to case (gLib().getFolderListEx / getFileListEx, through
// LibraryListing): their positions are stored in setting files and sent to
// the device, so the order must be the same on every machine.
//
// The three indexes travel as decimal text. A text that is no whole number
// leaves an index unchanged; an index outside its list leaves the name or
// path that depends on it unchanged. Nothing is reported.
//
// The instrument's block runs from the placement through placement +
// GetDregCount() (a status register, then the data registers), in every
// mode. In Compatible mode the communication-error register follows the
// data registers; it is not counted in the block, which is why the
// automatic placement (clsCommonData::DregCalc) starts the next block two
// registers after the block's end there, one in the other modes.
#include "clsDeviceInfo.h"
#include "clsType.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsDeviceData
{
public:
    // The slot as after ClearData(DeviceMode::Normal) and the three index
    // Lets with "0": the first category, model and type of the Normal
    // library.
    clsDeviceData();
    clsDeviceData(const clsDeviceData &) = delete;
    clsDeviceData &operator=(const clsDeviceData &) = delete;

    QString DataPath;            // library root, ending in "/"
    QString DataFile;            // full path of the chosen model file
    clsDeviceInfo DeviceInfo;    // the chosen definition, read again on every change of the model
    qint32 No = 0;               // kept for the setting-file layout; nothing reads it
    bool bWrite = false;         // the same
    qint32 lDelayTimer = 0;      // the same
    qint32 mlDReg = 600;         // placement; 500 in Compatible mode
    qint32 lDevSelTimer = 0;     // the same as No
    qint32 lSendTimer = 0;
    qint32 lRecvTimer = 0;
    QString DeviceName;          // model file title, order prefix included ("01_VC31")
    QString CategoryName;        // category folder name ("01_DigitalController")
    QString TypeName;            // name of the chosen type

    // The placement in the data-register kind; the Let parses with the
    // current placement as the fallback and does not clamp.
    QString lDReg() const;
    void setlDReg(const QString &sValue);

    // The chosen indexes, 0-based, in decimal; the Lets run the cascade.
    QString FolderIndex() const;
    void setFolderIndex(const QString &sValue);
    QString DeviceIndex() const;
    void setDeviceIndex(const QString &sValue);
    QString TypeIndex() const;
    void setTypeIndex(const QString &sValue);

    // Lists the categories and the models of the chosen category again,
    // then chooses model 0 (reading its definition) and type 0.
    void makeDeviceList();
    // Rebuilds the type list from the definition, then chooses type 0.
    void makeTypeList();

    // Highest index of the category list (0 also when there is none).
    qint32 GetFolderMax() const;
    // Lists the categories of DataPath again, then returns the name at
    // Index; "" outside the list.
    QString GetFolderList(qint32 Index);
    // Highest index of the model list (0 also for an empty category).
    qint32 GetDeviceMax() const;
    // The model file name at Index ("01_VC31.csv"); "" outside the list.
    QString GetDeviceList(qint32 Index) const;
    // The number of types: the type list runs 0..GetTypeMax(), its last
    // element an empty spare, so callers list 0..GetTypeMax() - 1.
    qint32 GetTypeMax() const;
    // The type at Index, shared with the definition; null outside the list.
    std::shared_ptr<clsType> GetTypeList(qint32 Index) const;
    // DeviceName without its order prefix ("01_VC31" gives "VC31"); "" for
    // a name shorter than three characters.
    QString GetDeviceName() const;

    // Registers of the chosen type's block after the status register: the
    // sum of GetDregCountByRef over its reference rows 0..RefMax - 1, each
    // taken as the device is told it (clsType::GetRefNum, GetRefNumCount).
    // 0 when the chosen type does not exist.
    qint32 GetDregCount() const;
    // Registers a reference group takes: a reference number below 20000
    // denotes bits, eight to a register ((refCount + 7) / 8); any other
    // denotes words, one each. A negative count takes none.
    static qint32 GetDregCountByRef(qint32 RefNo, qint32 refCount);

    // True when the block of another instrument of this library, placed at
    // startAdr with lCount registers, shares a register with this slot's
    // block: both as closed ranges, placement .. placement + count, in every
    // mode. Computed in 64 bits, so addresses near the ends of the number
    // range cannot wrap.
    bool checkAdressOverlap(qint32 startAdr, qint32 lCount) const;

    // Resets for a mode: DataPath and placement of the mode's library
    // (DeviceMode::Compatible; any other value means the Normal library), then
    // makeDeviceList with the current category index.
    void ClearData(qint32 DMode);

private:
    QString categoryAt(qint32 index) const;

    QStringList mFolderList{QString()};
    QStringList mDeviceFileList{QString()};
    std::vector<std::shared_ptr<clsType>> mTypeList{nullptr};
    qint32 mlFolderIndex = 0;
    qint32 mlDeviceIndex = 0;
    qint32 mlTypeIndex = 0;
};
