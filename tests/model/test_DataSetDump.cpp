// Walks whole definition libraries and dictionaries the way the screens do
// (every category, model and type through the slot's cascade) and compares
// a text dump of what was read with a committed golden file:
//
//   tests/model/golden/data-set.txt   the shipped data set (data/)
//   tests/model/golden/fixtures.txt   the hand-made fixtures
//                                     (tests/model/fixtures, with the
//                                     broken, short and stopping files)
//
// After a deliberate change to the data, the fixtures or the readers,
// write the goldens anew and review the difference before committing:
//
//   TARNIX_UPDATE_GOLDEN=1 build/bin/test_model --gtest_filter='DataSetDump.*'
#include "ModelTestSupport.h"

#include "model/clsDeviceData.h"
#include "model/clsDeviceInfo.h"
#include "model/clsRefDic.h"

#include <QSet>
#include <QTextStream>

namespace {

QString dumpLibrary(const QString &title, qint32 mode)
{
    QString out;
    QTextStream o(&out);
    clsDeviceData s;
    s.ClearData(mode);
    o << "library " << title << " (mode " << mode << ")\n";
    for (qint32 f = 0; f <= s.GetFolderMax(); ++f) {
        s.setFolderIndex(QString::number(f));
        o << "category " << f << " " << s.CategoryName << "\n";
        for (qint32 d = 0; d <= s.GetDeviceMax(); ++d) {
            s.setDeviceIndex(QString::number(d));
            clsDeviceInfo probe;
            const bool ok = probe.readDeviceInfo(s.DataFile);
            o << "  model " << d << " " << s.GetDeviceList(d) << ": DeviceName " << s.DeviceName << " ("
              << s.GetDeviceName() << "), definition " << s.DeviceInfo.DeviceName << " / "
              << s.DeviceInfo.DeviceType << ", version " << s.DeviceInfo.Version << ", read "
              << (ok ? QStringLiteral("ok") : probe.ReadError().section(u' ', 0, 1) == "cannot open"
                                                  ? QStringLiteral("no file")
                                                  : probe.ReadError())
              << ", types " << s.GetTypeMax() << "\n";
            for (qint32 t = 0; t < s.GetTypeMax(); ++t) {
                s.setTypeIndex(QString::number(t));
                const auto type = s.GetTypeList(t);
                const qint32 n = s.GetDregCount();
                o << "    type " << t << " " << s.TypeName << ": no " << type->TypeNo << ", rw " << type->RW
                  << ", timers " << type->StartDelayTimer << "/" << type->CommDeviceChangeTimer << "/"
                  << type->TransTimingTimer << "/" << type->NoResponseJudgmentTimer << ", registers " << n
                  << ", block " << s.mlDReg << ".." << (s.mlDReg + n + (mode == 2 ? 1 : 0)) << ", screen rows "
                  << type->ScrMax() << "\n";
                for (qint32 r = 0; r < type->RefMax(); ++r)
                    o << "      ref " << r << " " << type->ref(r) << " -> " << type->GetRefNum(r) << " x "
                      << type->GetRefNumCount(r) << "\n";
            }
        }
    }
    return out;
}

QString dumpDictionary()
{
    QString out;
    QTextStream o(&out);
    clsRefDic dic;
    dic.makeRefDictrionary();
    dic.makeComboStr();
    o << "dictionary\n";
    for (const QString &device : dic.DeviceList.keys()) {
        o << "device " << device << ": " << QString(dic.CatComboStr.value(device)).replace(u'\t', " | ") << "\n";
        for (const QString &cat : dic.CatList.value(device).keys()) {
            // Each parameter with its number ("?" for a line without one);
            // the combo text must list the same names in the same order.
            const auto &refs = dic.DeviceDic.value(device).value(cat);
            const QStringList names = dic.ParamList.value(device).value(cat).keys();
            QStringList shown;
            for (const QString &param : names)
                shown << param + u'=' + (refs.contains(param) ? refs.value(param) : QStringLiteral("?"));
            o << "  category " << cat << ": " << shown.join(" | ") << "\n";
            if (dic.ParamComboStr.value(device).value(cat) != names.join(u'\t'))
                o << "    combo text differs: " << dic.ParamComboStr.value(device).value(cat) << "\n";
            for (const QString &param : names) {
                if (!refs.contains(param))
                    continue;
                const QString back = dic.FindCatParam(device, refs.value(param));
                if (back.compare(cat + u',' + param + u',', Qt::CaseInsensitive) != 0)
                    o << "    " << param << " leads back to " << back << "\n";
            }
        }
        // The reverse map: its size, and every entry that is not the image
        // of a parameter above (so, with the lines above, the whole map).
        QSet<QString> images;
        for (const auto &cat : dic.DeviceDic.value(device))
            for (const auto &p : cat.second)
                images.insert(clsRefDic::RefKey(p.second) + u'\n' + cat.first + u',' + p.first + u',');
        const auto &reverse = dic.RefToCatParam.value(device);
        o << "  references " << reverse.size() << "\n";
        for (const auto &r : reverse)
            if (!images.contains(r.first + u'\n' + r.second))
                o << "  reference " << r.first << " -> " << r.second << "\n";
    }
    return out;
}

class DataSetDump : public ModelTest
{
protected:
    void compareWithGolden(const QString &name, const QString &dump)
    {
        const QString path = sourceDir() + "/tests/model/golden/" + name;
        if (qEnvironmentVariableIntValue("TARNIX_UPDATE_GOLDEN") == 1) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            f.write(dump.toUtf8());
            GTEST_SKIP() << "wrote " << path.toStdString();
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString() << " (see the top of this file)";
        const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList got = dump.split(u'\n');
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
            const QString w = i < want.size() ? want[i] : QStringLiteral("<end>");
            const QString g = i < got.size() ? got[i] : QStringLiteral("<end>");
            ASSERT_EQ(g.toStdString(), w.toStdString()) << name.toStdString() << " line " << i + 1;
        }
    }
};

TEST_F(DataSetDump, ShippedDataSet)
{
    const QString data = sourceDir() + "/data";
    copyTree(data + "/Data", "Data");
    copyTree(data + "/Data_c", "Data_c");
    copyTree(data + "/Data_ref", "Data_ref");
    compareWithGolden("data-set.txt", dumpLibrary("Data", 0) + dumpLibrary("Data_c", 2) + dumpDictionary());
}

TEST_F(DataSetDump, Fixtures)
{
    const QString fixtures = sourceDir() + "/tests/model/fixtures";
    copyTree(fixtures + "/Data", "Data");
    copyTree(fixtures + "/Data_c", "Data_c");
    copyTree(fixtures + "/Data_ref", "Data_ref");
    makeFolder("Data/03_Empty");
    makeFolder("Data_ref/00_NoFiles");
    compareWithGolden("fixtures.txt", dumpLibrary("Data", 0) + dumpLibrary("Data_c", 2) + dumpDictionary());
}

} // namespace
