#include "uscStep2S.h"

#include "library/clsLibrary.h"
#include "library/RegisterKind.h"
#include "library/mdlGlobals.h"
#include "model/PlcMaker.h"
#include "model/clsCommonData.h"
#include "shell/contract/DesignedText.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

uscStep2S::uscStep2S(QWidget *parent)
    : CommonSettingsScreen(QStringLiteral("uscStep2S"), CountEcho::Always, parent)
{
    auto *columns = new QHBoxLayout(m_page);
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(20);

    // PLC maker
    Frame5 = addMakerFrame(PLC, "Frame5", "PLC", [this](int i) { PLC_Click(i); });
    left->addWidget(Frame5);

    // Register kinds (Mitsubishi)
    Frame2 = addControl(new QFrame(m_page), "Frame2");
    fTrig = addKindFrame(oTrig, "fTrig", "@トリガレジスタ", "oTrig", [this](int i) { oTrig_Click(i); });
    fData = addKindFrame(oData, "fData", "*データレジスタ", "oData", [this](int i) { oData_Click(i); });
    addKindNote();
    arrangeKinds();
    left->addWidget(Frame2);

    // Program controller
    addProConFrame(Option1, "Option1", 8, 2, "（シンプルWのリトライトリガは常時使用）",
                   [this](int i) { Option1_Click(i); });
    left->addWidget(FrameProCon);

    addCountRow(left);

    // The address fields and the register map
    Frame1 = addControl(new QFrame(m_page), "Frame1");
    auto *map = new QGridLayout(Frame1);
    columns->addWidget(Frame1, 1);
    for (int i = 0; i <= 5; ++i) {
        addAddressField(Frame1, i);
        LREG[i] = addControl(new QLabel(QStringLiteral("D"), Frame1), "LREG", i);
    }
    for (int i : {1, 3, 4, 5, 6, 7})
        Label2[i] = addControl(new QLabel(Frame1), "Label2", i);
    addMapFields(Frame1);
    const char *const rowNames[] = {"PLC通信エラー内容", "通信カウンタ",    "本体バージョン", "リトライトリガ",
                                    "書込テーブル",      "プロコンWトリガ", "プロコンRトリガ", "W完了フラグ",
                                    "R完了フラグ",       "読出テーブル"};
    for (int i = 0; i <= 9; ++i)
        Descriptionlbl[i] = addControl(new QLabel(u8(rowNames[i]), Frame1), "Descriptionlbl", i);
    for (int i = 0; i <= 8; ++i)
        DescriptionReglbl[i] = addControl(new QLabel(QStringLiteral("D"), Frame1), "DescriptionReglbl", i);
    // One letter more than rows without an entry field: it has no row.
    DescriptionReglbl[8]->hide();
    for (int i = 0; i <= 8; ++i)
        Hyphen[i] = addControl(new QLabel(QStringLiteral("-"), Frame1), "Hyphen", i);

    // Columns: caption, row name, letter, first, hyphen, second.
    int r = 0;
    auto row = [&](QWidget *caption, QWidget *name, QWidget *letter, QWidget *first, QWidget *hyphen,
                   QWidget *second) {
        const QWidget *cells[] = {caption, name, letter, first, hyphen, second};
        for (int c = 0; c < 6; ++c)
            if (cells[c])
                map->addWidget(const_cast<QWidget *>(cells[c]), r, c);
        ++r;
    };
    auto &D = DecriptionData;
    auto &R = DescriptionReglbl;
    row(Label2[7], Descriptionlbl[0], LREG[3], Text2[3], nullptr, nullptr);
    row(nullptr, Descriptionlbl[1], R[0], D[0], nullptr, nullptr);
    row(nullptr, Descriptionlbl[2], R[1], D[1], nullptr, nullptr);
    row(Label2[1], Descriptionlbl[3], LREG[0], Text2[0], Hyphen[0], D[8]);
    row(nullptr, Descriptionlbl[5], R[2], D[3], Hyphen[1], D[10]);
    row(nullptr, Descriptionlbl[6], R[3], D[4], Hyphen[2], D[11]);
    row(nullptr, Descriptionlbl[7], R[4], D[5], Hyphen[3], D[12]);
    row(nullptr, Descriptionlbl[8], R[5], D[6], Hyphen[4], D[13]);
    row(nullptr, Descriptionlbl[4], R[6], D[9], Hyphen[5], D[15]);
    row(nullptr, Descriptionlbl[9], R[7], D[14], Hyphen[6], D[16]);
    row(Label2[6], nullptr, LREG[4], Text2[4], Hyphen[7], D[2]);
    row(Label2[4], nullptr, LREG[5], Text2[5], Hyphen[8], D[7]);
    row(Label2[3], nullptr, LREG[1], Text2[1], nullptr, nullptr);
    row(Label2[5], nullptr, LREG[2], Text2[2], nullptr, nullptr);
    map->setRowStretch(r, 1);
    map->setColumnStretch(6, 1);
    // Tab takes the address fields from the top of the map down.
    chainTabOrder({Text2[3], Text2[0], Text2[4], Text2[5], Text2[1], Text2[2]});

    addStepKeys();
}

uscStep2S::~uscStep2S() = default;

QString uscStep2S::StepName() const { return gLib().tranStr(QStringLiteral("SimpleCommonSettingScr")); }

// =========================================================================
// Showing and refreshing
// =========================================================================

void uscStep2S::refreshAddressMap()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    // Only Mitsubishi has two kinds; for the other makers both are "D", as
    // choosing the maker makes them (a loaded file may say otherwise).
    Frame2->setVisible(d.PLC == PlcMaker::Mitsubishi);
    if (d.PLC != PlcMaker::Mitsubishi) {
        gTrigRegKind = RegisterKind::Decimal;
        gDataRegKind = RegisterKind::Decimal;
    }
    Frame1->setVisible(true);
    choose(oTrig, gTrigRegKind);
    choose(oData, gDataRegKind);
    choose(PLC, d.PLC);

    const QString dLetter = d.GetDRegLabel();
    const QString tLetter = d.GetTRegLabel();
    for (int i : {0, 1})
        DescriptionReglbl.value(i)->setText(dLetter);
    for (int i = 2; i <= 8; ++i)
        DescriptionReglbl.value(i)->setText(tLetter);
    for (int i : {3, 1, 2})
        LREG.value(i)->setText(dLetter);
    for (int i : {0, 4, 5})
        LREG.value(i)->setText(tLetter);

    clsLibrary &lib = gLib();
    Label2.value(7)->setText(d.GetDTitle() + lib.tranStr(QStringLiteral("OccuDataStartAddress")));
    Label2.value(1)->setText(d.GetTTitle() + lib.tranStr(QStringLiteral("TriggerStartAddress")));
    Label2.value(3)->setText(d.GetDTitle() + lib.tranStr(QStringLiteral("WriteDataStartAdrCap")));
    Label2.value(5)->setText(d.GetDTitle() + lib.tranStr(QStringLiteral("ReadDataStartAdrCap")));
    Label2.value(6)->setText(d.GetTTitle() + lib.tranStr(QStringLiteral("ReadTriggerCaption")));
    Label2.value(4)->setText(d.GetTTitle() + lib.tranStr(QStringLiteral("CompCodeCaption")));

    const std::pair<QLineEdit *, QString> texts[] = {
        {Text2.value(0), d.TriggerAdr()},           {DecriptionData.value(8), d.WriteTri2()},
        {DecriptionData.value(3), d.ProConWTri1()}, {DecriptionData.value(10), d.ProConWTri2()},
        {DecriptionData.value(4), d.ProConRTri1()}, {DecriptionData.value(11), d.ProConRTri2()},
        {DecriptionData.value(5), d.WFinTri1()},    {DecriptionData.value(12), d.WFinTri2()},
        {DecriptionData.value(6), d.RFinTri1()},    {DecriptionData.value(13), d.RFinTri2()},
        {DecriptionData.value(9), d.WriteTable1()}, {DecriptionData.value(15), d.WriteTable2()},
        {DecriptionData.value(14), d.ReadTable1()}, {DecriptionData.value(16), d.ReadTable2()},
        {Text2.value(3), d.OccuTriggerAdr()},       {DecriptionData.value(0), d.CommCounter()},
        {DecriptionData.value(1), d.DevVersion()},  {Text2.value(1), d.WDataAdr()},
        {Text2.value(2), d.RDataAdr()},             {Text2.value(4), d.lReadTrigger()},
        {Text2.value(5), d.lCompCode()},            {DecriptionData.value(2), d.lReadTrigger2()},
        {DecriptionData.value(7), d.lCompCode2()},
    };
    for (const auto &[field, text] : texts)
        field->setText(text);
    choose(Option1, d.bProConSet ? 0 : 1);
}

// =========================================================================
// PLC maker, register kinds, program controller
// =========================================================================

void uscStep2S::PLC_Click(int index)
{
    if (!m_DevData)
        return;
    m_DevData->PLC = index;
    // Mitsubishi keeps the kinds chosen before; refreshAddressMap forces
    // "D" for the others.
    refreshAddressMap();
}

void uscStep2S::Option1_Click(int index)
{
    storeProConOption(index);
}

// =========================================================================
// Address fields
// =========================================================================

bool uscStep2S::storeAddress(int index, const QString &text)
{
    clsCommonData &d = *m_DevData;
    switch (index) {
    case 1:
        d.setWDataAdr(d.checkDAddres(text, d.mWDataAdr));
        return true;
    case 2:
        d.setRDataAdr(d.checkDAddres(text, d.mRDataAdr));
        return true;
    case 4:
        d.setlReadTrigger(d.checkTAddres(text, d.mlReadTrigger));
        return true;
    case 5:
        d.setlCompCode(d.checkTAddres(text, d.mlCompCode));
        return true;
    default:
        return false;
    }
}
