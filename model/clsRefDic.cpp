#include "clsRefDic.h"

#include "AnsiLineReader.h"
#include "mdlRegister.h"

#include "library/clsLibrary.h"
#include "platform/PathUtil.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>

void clsRefDic::makeRefDictrionary()
{
    const QString root = PathUtil::joinPath(UserFolders::userDataFolder(), QStringLiteral("Data_ref"));
    QStringList files;
    gLib().GetFileCollection(root, files);
    for (const QString &path : files) {
        const QString device = gLib().getFileTitleEx(path);
        DeviceDic.insert(device);
        DeviceList.insert(device);
        AnsiLineReader in(path);
        QString line;
        while (in.next(line)) {
            if (!line.isEmpty())
                addLine(device, line.split(u','));
            QCoreApplication::processEvents();
        }
    }
}

void clsRefDic::addLine(const QString &device, const QStringList &f)
{
    NoCaseSet &cats = CatList.insert(device);
    NoCaseMap<NoCaseSet> &params = ParamList.insert(device);
    NoCaseMap<QString> &reverse = RefToCatParam.insert(device);

    const QString &category = f.at(0);
    NoCaseMap<QString> &refs = DeviceDic.insert(device).insert(category);
    cats.insert(category);
    NoCaseSet &names = params.insert(category);
    if (f.size() >= 3)
        refs.insert(f.at(1), f.at(2));
    if (f.size() >= 2)
        names.insert(f.at(1));
    if (f.size() >= 3)
        reverse.insert(RefKey(f.at(2)), category + u',' + f.at(1) + u',');
}

void clsRefDic::makeComboStr()
{
    // Pending events run in between, so walk copies of the key lists, never
    // the maps themselves.
    const QStringList devices = DeviceList.keys();
    for (const QString &device : devices) {
        DeviceComboStr += device + u'\t';
        const QStringList categories = CatList.value(device).keys();
        for (const QString &category : categories) {
            const QString joined = ParamList.value(device).value(category).keys().join(u'\t');
            ParamComboStr.insert(device).insert(category, joined);
            QCoreApplication::processEvents();
        }
        CatComboStr.insert(device, categories.join(u'\t'));
    }
    if (DeviceComboStr.endsWith(u'\t'))
        DeviceComboStr.chop(1);
}

QString clsRefDic::FindCatParam(const QString &sDevice, const QString &sRefNo) const
{
    return RefToCatParam.value(sDevice).value(RefKey(sRefNo));
}

QString clsRefDic::RefKey(const QString &sRefNo)
{
    qint32 v = 0;
    return readWholeNumber(sRefNo, v) ? QString::number(v) : sRefNo;
}
