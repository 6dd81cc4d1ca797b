#include "clsDeviceData.h"

#include "DeviceMode.h"
#include "LibraryListing.h"
#include "mdlRegister.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

namespace {

constexpr qint32 kNormalPlacement = 600;
constexpr qint32 kCompatiblePlacement = 500;

bool inList(qint32 index, qsizetype size)
{
    return index >= 0 && index < size;
}

QString libraryRoot(const QString &folder)
{
    return PathUtil::joinPath(UserFolders::userDataFolder(), folder) + u'/';
}

} // namespace

clsDeviceData::clsDeviceData()
{
    ClearData(DeviceMode::Normal);
    setFolderIndex(QStringLiteral("0"));
    setDeviceIndex(QStringLiteral("0"));
    setTypeIndex(QStringLiteral("0"));
}

QString clsDeviceData::lDReg() const
{
    return formatAddress(gDataRegKind, mlDReg);
}

void clsDeviceData::setlDReg(const QString &sValue)
{
    mlDReg = parseAddress(gDataRegKind, sValue, mlDReg);
}

QString clsDeviceData::FolderIndex() const
{
    return QString::number(mlFolderIndex);
}

void clsDeviceData::setFolderIndex(const QString &sValue)
{
    mlFolderIndex = gLib().ToLong(sValue, mlFolderIndex);
    makeDeviceList();  // sets CategoryName when the index lies in the list
}

QString clsDeviceData::DeviceIndex() const
{
    return QString::number(mlDeviceIndex);
}

void clsDeviceData::setDeviceIndex(const QString &sValue)
{
    mlDeviceIndex = gLib().ToLong(sValue, mlDeviceIndex);
    const bool chosen = inList(mlFolderIndex, mFolderList.size()) && inList(mlDeviceIndex, mDeviceFileList.size());
    if (chosen) {
        const QString file = mDeviceFileList.at(mlDeviceIndex);
        DataFile = PathUtil::joinPath({DataPath, mFolderList.at(mlFolderIndex), file});
        DeviceName = gLib().getFileTitleEx(file);
    }
    // Only the chosen file is read. A choice that names no file (an empty
    // category, an index from a stored setting that no longer exists) gives
    // an empty definition rather than the previous model's.
    DeviceInfo.readDeviceInfo(chosen ? DataFile : QString());
    makeTypeList();
}

QString clsDeviceData::TypeIndex() const
{
    return QString::number(mlTypeIndex);
}

void clsDeviceData::setTypeIndex(const QString &sValue)
{
    mlTypeIndex = gLib().ToLong(sValue, mlTypeIndex);
    if (inList(mlTypeIndex, qsizetype(mTypeList.size()))) {
        const auto &t = mTypeList[size_t(mlTypeIndex)];
        TypeName = t ? t->TypeName() : QString();
    }
}

void clsDeviceData::makeDeviceList()
{
    mFolderList = LibraryListing::folders(DataPath);
    const QString category = categoryAt(mlFolderIndex);
    if (category.isEmpty())
        mDeviceFileList = QStringList{QString()};
    else
        mDeviceFileList = LibraryListing::files(PathUtil::joinPath(DataPath, category), QStringLiteral("csv"));
    // The category name follows the list it was chosen from, so a change of
    // library (ClearData) never leaves the other library's name behind.
    if (inList(mlFolderIndex, mFolderList.size()))
        CategoryName = category;
    setDeviceIndex(QStringLiteral("0"));
}

void clsDeviceData::makeTypeList()
{
    const qint32 n = DeviceInfo.TypeMax();
    mTypeList.assign(size_t(n) + 1, nullptr);
    for (qint32 i = 0; i < n; ++i)
        mTypeList[size_t(i)] = DeviceInfo.ParamType(i);
    setTypeIndex(QStringLiteral("0"));
}

qint32 clsDeviceData::GetFolderMax() const
{
    return qint32(mFolderList.size()) - 1;
}

QString clsDeviceData::GetFolderList(qint32 Index)
{
    mFolderList = LibraryListing::folders(DataPath);
    return categoryAt(Index);
}

qint32 clsDeviceData::GetDeviceMax() const
{
    return qint32(mDeviceFileList.size()) - 1;
}

QString clsDeviceData::GetDeviceList(qint32 Index) const
{
    return inList(Index, mDeviceFileList.size()) ? mDeviceFileList.at(Index) : QString();
}

qint32 clsDeviceData::GetTypeMax() const
{
    return qint32(mTypeList.size()) - 1;
}

std::shared_ptr<clsType> clsDeviceData::GetTypeList(qint32 Index) const
{
    return inList(Index, qsizetype(mTypeList.size())) ? mTypeList[size_t(Index)] : nullptr;
}

QString clsDeviceData::GetDeviceName() const
{
    return DeviceName.size() < 3 ? QString() : DeviceName.mid(3);
}

qint32 clsDeviceData::GetDregCount() const
{
    if (!DeviceInfo.CheckTypeIdx(mlTypeIndex))
        return 0;
    const auto t = GetTypeList(mlTypeIndex);
    if (!t)
        return 0;
    qint32 total = 0;
    for (qint32 i = 0; i < t->RefMax(); ++i)
        total += GetDregCountByRef(t->GetRefNum(i), t->GetRefNumCount(i));
    return total;
}

qint32 clsDeviceData::GetDregCountByRef(qint32 RefNo, qint32 refCount)
{
    if (refCount <= 0)
        return 0;
    if (RefNo < 20000)
        return qint32((qint64(refCount) + 7) / 8);
    return refCount;
}

bool clsDeviceData::checkAdressOverlap(qint32 startAdr, qint32 lCount) const
{
    if (lCount < 0)
        return false;
    // The same ranges in every mode. The communication-error register that
    // follows a Compatible block lies in the one-register gap the automatic
    // placement (DregCalc) leaves there; counting it here would report the
    // placement right after the previous instrument as an overlap.
    const qint64 s = mlDReg;
    const qint64 e = s + GetDregCount();
    const qint64 b = qint64(startAdr) + lCount;
    return startAdr <= e && s <= b;
}

void clsDeviceData::ClearData(qint32 DMode)
{
    const bool compatible = DMode == DeviceMode::Compatible;
    DataPath = libraryRoot(compatible ? QStringLiteral("Data_c") : QStringLiteral("Data"));
    mlDReg = compatible ? kCompatiblePlacement : kNormalPlacement;
    makeDeviceList();
}

QString clsDeviceData::categoryAt(qint32 index) const
{
    return inList(index, mFolderList.size()) ? mFolderList.at(index) : QString();
}
