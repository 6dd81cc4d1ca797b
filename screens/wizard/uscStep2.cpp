#include "uscStep2.h"

#include "library/clsLibrary.h"
#include "library/RegisterKind.h"
#include "library/mdlGlobals.h"
#include "model/DeviceMode.h"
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

namespace {

// The description rows from top to bottom: row name, kind letter, first
// and second register (-1: none; a negative first is an entry field,
// -1 - its index) and the hyphen between them.
struct MapRow {
    int name;
    int letter;    // DescriptionReglbl index, or -1 - the Label2 index
    int first;     // DecriptionData index, or -1 - the Text2 index
    int second;    // DecriptionData index, -1 none
    int hyphen;    // Hyphen index, -1 none
};
constexpr MapRow kRows[] = {
    {0, -1 - 7, -1 - 3, -1, -1}, {1, 0, 0, -1, -1},  {2, 1, 1, -1, -1},   {3, -1 - 2, -1 - 0, 8, 0},
    {4, 2, 2, 9, 1},             {5, 3, 3, 10, 2},   {6, 4, 4, 11, 3},    {7, 5, 5, 12, 4},
    {8, 6, 6, 13, 5},            {10, 8, 16, 14, 6}, {9, 7, 15, 7, 7},
};

} // namespace

uscStep2::uscStep2(QWidget *parent)
    : CommonSettingsScreen(QStringLiteral("uscStep2"), CountEcho::OutOfRangeOnly, parent)
{
    auto *columns = new QHBoxLayout(m_page);
    auto *left = new QVBoxLayout;
    auto *right = new QGridLayout;
    columns->addLayout(left);
    columns->addSpacing(20);
    columns->addLayout(right, 1);

    // PLC maker
    Frame1 = addMakerFrame(Option1, "Frame1", "Option1", [this](int i) { Option1_Click(i); });
    left->addWidget(Frame1);

    // Register kinds (Mitsubishi)
    Frame2 = addControl(new QFrame(m_page), "Frame2");
    fTrig = addKindFrame(oTrig, "fTrig", "@トリガレジスタ", "oTrig", [this](int i) { oTrig_Click(i); });
    fData = addKindFrame(oData, "fData", "*データレジスタ", "oData", [this](int i) { oData_Click(i); });
    fAll = addKindFrame(oAll, "fAll", "レジスタ種類", "oAll", [this](int i) { oAll_Click(i); });
    // Chosen only by the PLC choice; never shown.
    fAll->hide();
    addKindNote();
    arrangeKinds();
    left->addWidget(Frame2);

    // Program controller (Normal)
    addProConFrame(Option2, "Option2", 9, 10, "（シンプルWのリトライトリガを使用する）",
                   [this](int i) { Option2_Click(i); });
    left->addWidget(FrameProCon);

    addCountRow(left);

    // The address fields and the register map
    for (int i = 0; i < 4; ++i)
        addAddressField(m_page, i);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8})
        Label2[i] = addControl(new QLabel(m_page), "Label2", i);
    addMapFields(m_page);
    const char *const rowNames[] = {"PLC通信エラー内容", "通信カウンタ", "本体バージョン", "書込トリガ",
                                    "読出トリガ",        "プロコンWトリガ", "プロコンRトリガ", "W完了フラグ",
                                    "R完了フラグ",       "読出テーブル", "書込テーブル"};
    for (int i = 0; i <= 10; ++i)
        Descriptionlbl[i] = addControl(new QLabel(u8(rowNames[i]), m_page), "Descriptionlbl", i);
    for (int i = 0; i <= 8; ++i)
        DescriptionReglbl[i] = addControl(new QLabel(QStringLiteral("D"), m_page), "DescriptionReglbl", i);
    for (int i = 0; i <= 7; ++i)
        Hyphen[i] = addControl(new QLabel(QStringLiteral("-"), m_page), "Hyphen", i);

    // Columns: caption, row name, letter, first, hyphen, second.
    int r = 0;
    auto place = [&](QLabel *caption, const MapRow &row) {
        if (caption)
            right->addWidget(caption, r, 0);
        right->addWidget(Descriptionlbl.value(row.name), r, 1);
        right->addWidget(row.letter >= 0 ? DescriptionReglbl.value(row.letter) : Label2.value(-1 - row.letter), r, 2);
        right->addWidget(row.first >= 0 ? DecriptionData.value(row.first) : Text2.value(-1 - row.first), r, 3);
        if (row.hyphen >= 0)
            right->addWidget(Hyphen.value(row.hyphen), r, 4);
        if (row.second >= 0)
            right->addWidget(DecriptionData.value(row.second), r, 5);
        ++r;
    };
    for (const MapRow &row : kRows)
        place(row.name == 0 ? Label2.value(8) : row.name == 3 ? Label2.value(1) : nullptr, row);
    for (const auto &[caption, letter, field] : {std::tuple{3, 4, 1}, std::tuple{5, 6, 2}}) {
        right->addWidget(Label2.value(caption), r, 0);
        right->addWidget(Label2.value(letter), r, 2);
        right->addWidget(Text2.value(field), r, 3);
        ++r;
    }
    right->setRowStretch(r, 1);
    right->setColumnStretch(6, 1);
    // Tab takes the address fields from the top of the map down.
    chainTabOrder({Text2.value(3), Text2.value(0), Text2.value(1), Text2.value(2)});

    addStepKeys();
}

uscStep2::~uscStep2() = default;

QString uscStep2::StepName() const { return gLib().tranStr(QStringLiteral("NormalCommonSettingScr")); }

// =========================================================================
// Showing and refreshing
// =========================================================================

void uscStep2::showEvent(QShowEvent *event)
{
    CommonSettingsScreen::showEvent(event);
    Text1->setFocus();
}

void uscStep2::refreshDisplay()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString dLetter = d.GetDRegLabel();
    const QString tLetter = d.GetTRegLabel();
    for (int i : {7, 4, 6})
        Label2.value(i)->setText(dLetter);
    for (int i : {0, 1})
        DescriptionReglbl.value(i)->setText(dLetter);
    Label2.value(2)->setText(tLetter);
    for (int i = 2; i <= 8; ++i)
        DescriptionReglbl.value(i)->setText(tLetter);
    Label2.value(8)->setText(d.GetDTitle() + gLib().tranStr(QStringLiteral("OccuDataStartAddress")));
    Label2.value(1)->setText(d.GetTTitle() + gLib().tranStr(QStringLiteral("TriggerStartAddress")));
    fTrig->setVisible(true);
    fData->setVisible(true);
    // The frame follows the maker itself: after a file was loaded the last
    // maker click says nothing.
    Frame2->setVisible(d.PLC == PlcMaker::Mitsubishi);

    const qint32 mode = d.DeviceMode();
    if (mode == DeviceMode::Normal || mode == DeviceMode::Compatible) {
        const bool normal = mode == DeviceMode::Normal;
        Label2.value(1)->setVisible(normal);
        Label2.value(2)->setVisible(normal);
        Text2.value(0)->setVisible(normal);
        for (auto *w : DescriptionReglbl)
            w->setVisible(normal);
        for (auto *w : DecriptionData)
            w->setVisible(normal);
        for (auto *w : Hyphen)
            w->setVisible(normal);
        for (auto *w : Descriptionlbl)
            w->setVisible(normal);
        FrameProCon->setVisible(normal);
        if (normal) {
            Label2.value(3)->setText(d.GetDTitle() + gLib().tranStr(QStringLiteral("WriteDataStartAdrCap")));
            Label2.value(5)->setText(d.GetDTitle() + gLib().tranStr(QStringLiteral("ReadDataStartAdrCap")));
        } else {
            Label2.value(3)->setText(d.GetTTitle() + gLib().tranStr(QStringLiteral("WriteTriggerAdrCap")));
            Label2.value(5)->setText(d.GetDTitle() + gLib().tranStr(QStringLiteral("WriteDataAdrCap")));
            Label2.value(4)->setText(tLetter);
        }
    }

    Text2.value(0)->setText(d.TriggerAdr());
    const std::pair<int, QString> trigger[] = {
        {8, d.WriteTri2()},    {2, d.ReadTri1()},     {3, d.ProConWTri1()}, {4, d.ProConRTri1()},
        {5, d.WFinTri1()},     {6, d.RFinTri1()},     {9, d.ReadTri2()},    {10, d.ProConWTri2()},
        {11, d.ProConRTri2()}, {12, d.WFinTri2()},    {13, d.RFinTri2()},
    };
    for (const auto &[i, text] : trigger)
        DecriptionData.value(i)->setText(text);
    Text2.value(3)->setText(d.OccuTriggerAdr());
    DecriptionData.value(0)->setText(d.CommCounter());
    DecriptionData.value(1)->setText(d.DevVersion());

    choose(oTrig, gTrigRegKind);
    choose(oData, gDataRegKind);

    if (mode == DeviceMode::Normal) {
        Text2.value(1)->setText(d.WDataAdr());
        Text2.value(2)->setText(d.RDataAdr());
        DecriptionData.value(16)->setText(d.WriteTable1());
        DecriptionData.value(14)->setText(d.WriteTable2());
        DecriptionData.value(15)->setText(d.ReadTable1());
        DecriptionData.value(7)->setText(d.ReadTable2());
    } else {
        Text2.value(1)->setText(d.lWriteTrigAdr());
        Text2.value(2)->setText(d.lWriteDataAdr());
    }

    choose(Option1, d.PLC);
    choose(Option2, d.bProConSet ? 0 : 1);
}

// =========================================================================
// PLC maker, register kinds, program controller
// =========================================================================

void uscStep2::Option1_Click(int index)
{
    if (!m_DevData || m_DevData->PLC == index)
        return;
    m_DevData->PLC = index;
    if (index != PlcMaker::Mitsubishi) {
        Frame2->hide();
        gTrigRegKind = RegisterKind::Decimal;
        gDataRegKind = RegisterKind::Decimal;
    } else {
        Frame2->show();
        choose(oAll, gDataRegKind);
        oAll_Click(gDataRegKind);
        return;
    }
    refreshDisplay();
}

void uscStep2::oAll_Click(int index)
{
    gTrigRegKind = index;
    gDataRegKind = index;
    refreshDisplay();
}

void uscStep2::Option2_Click(int index)
{
    storeProConOption(index);
}

// =========================================================================
// Address fields
// =========================================================================

bool uscStep2::storeAddress(int index, const QString &text)
{
    clsCommonData &d = *m_DevData;
    const bool compatible = d.DeviceMode() == DeviceMode::Compatible;
    if (index == 1) {
        if (compatible) {
            d.setlWriteTrigAdr(d.checkTAddres(text, d.mlWriteTrigAdr));
            Text2.value(1)->setText(d.lWriteTrigAdr());
        } else {
            d.setWDataAdr(d.checkDAddres(text, d.mWDataAdr));
            Text2.value(1)->setText(d.WDataAdr());
        }
        return true;
    }
    if (index == 2) {
        if (compatible) {
            d.setlWriteDataAdr(d.checkDAddres(text, d.mlWriteDataAdr));
            Text2.value(2)->setText(d.lWriteDataAdr());
        } else {
            d.setRDataAdr(d.checkDAddres(text, d.mRDataAdr));
            Text2.value(2)->setText(d.RDataAdr());
        }
        return true;
    }
    return false;
}
