#include "uscStep2.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString u8(const char *s) { return QString::fromUtf8(s); }

constexpr int kMinCount = 1;
constexpr int kMaxCount = clsCommonData::kMaxDevice;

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

uscStep2::uscStep2(QWidget *parent) : StepScreen(QStringLiteral("uscStep2"), parent)
{
    m_page = new QFrame(this);
    auto *columns = new QHBoxLayout(m_page);
    auto *left = new QVBoxLayout;
    auto *right = new QGridLayout;
    columns->addLayout(left);
    columns->addSpacing(20);
    columns->addLayout(right, 1);

    // PLC maker
    Frame1 = addControl(new QGroupBox(u8("PLC種類"), m_page), "Frame1");
    auto *plcRow = new QHBoxLayout(Frame1);
    auto *plcGroup = new QButtonGroup(this);
    const char *const makers[] = {"三菱", "オムロン", "キーエンス"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = addControl(new QRadioButton(u8(makers[i]), Frame1), "Option1", i);
        plcGroup->addButton(Option1[i], i);
        plcRow->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    left->addWidget(Frame1);

    // Register kinds (Mitsubishi)
    Frame2 = addControl(new QFrame(m_page), "Frame2");
    auto *kinds = new QGridLayout(Frame2);
    kinds->setContentsMargins(0, 0, 0, 0);
    auto kindFrame = [&](QGroupBox *&frame, QMap<int, QRadioButton *> &opts, const char *frameName,
                         const char *caption, const char *optName, void (uscStep2::*handler)(int)) {
        frame = addControl(new QGroupBox(u8(caption), Frame2), frameName);
        auto *row = new QHBoxLayout(frame);
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            opts[i] = addControl(new QRadioButton(i == 0 ? QStringLiteral("D") : QStringLiteral("W"), frame), optName, i);
            group->addButton(opts[i], i);
            row->addWidget(opts[i]);
            connect(opts[i], &QRadioButton::clicked, this, [this, i, handler] { (this->*handler)(i); });
        }
    };
    kindFrame(fTrig, oTrig, "fTrig", "@トリガレジスタ", "oTrig", &uscStep2::oTrig_Click);
    kindFrame(fData, oData, "fData", "*データレジスタ", "oData", &uscStep2::oData_Click);
    kindFrame(fAll, oAll, "fAll", "レジスタ種類", "oAll", &uscStep2::oAll_Click);
    // Chosen only by the PLC choice; never shown.
    fAll->hide();
    Label1 = addControl(new QLabel(u8("※Wレジスタは、16進数で入力して下さい。"), Frame2), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red"));
    kinds->addWidget(fTrig, 0, 0);
    kinds->addWidget(fData, 0, 1);
    kinds->addWidget(Label1, 1, 0, 1, 2);
    left->addWidget(Frame2);

    // Program controller (Normal)
    FrameProCon = addControl(new QFrame(m_page), "FrameProCon");
    auto *pro = new QGridLayout(FrameProCon);
    pro->setContentsMargins(0, 0, 0, 0);
    auto *proGroup = new QButtonGroup(this);
    const char *const proTexts[] = {"する", "しない"};
    Label2[9] = addControl(new QLabel(u8("プログラム調節計のプログラムを設定する。"), FrameProCon), "Label2", 9);
    Label2[10] = addControl(new QLabel(u8("（シンプルWのリトライトリガを使用する）"), FrameProCon), "Label2", 10);
    for (int i = 0; i < 2; ++i) {
        Option2[i] = addControl(new QRadioButton(u8(proTexts[i]), FrameProCon), "Option2", i);
        proGroup->addButton(Option2[i], i);
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    pro->addWidget(Label2[9], 0, 0, 1, 2);
    pro->addWidget(Label2[10], 1, 0, 1, 2);
    pro->addWidget(Option2[0], 2, 0);
    pro->addWidget(Option2[1], 2, 1);
    left->addWidget(FrameProCon);

    // Device count
    auto *countRow = new QHBoxLayout;
    Label2[0] = addControl(new QLabel(u8("機器台数"), m_page), "Label2", 0);
    Text1 = addControl(new QLineEdit(m_page), "Text1");
    Text1->setMaximumWidth(60);
    // Only the arrows: the count is typed into Text1, where any text may
    // stand until the field is left (a spin box would refuse "45").
    UpDown1 = addControl(new QSpinBox(m_page), "UpDown1");
    UpDown1->setRange(kMinCount, kMaxCount);
    UpDown1->setFixedWidth(UpDown1->sizeHint().height());
    UpDown1->setFocusPolicy(Qt::NoFocus);
    countRow->addWidget(Label2[0]);
    countRow->addWidget(Text1);
    countRow->addWidget(UpDown1);
    countRow->addStretch(1);
    left->addLayout(countRow);
    left->addStretch(1);
    connect(Text1, &QLineEdit::textEdited, this, &uscStep2::Text1_Change);
    connect(UpDown1, &QSpinBox::valueChanged, this, &uscStep2::UpDown1_Change);
    addEntryField(Text1, [this] { Text1_LostFocus(); });

    // The address fields and the register map
    for (int i = 0; i < 4; ++i) {
        Text2[i] = addControl(new QLineEdit(m_page), "Text2", i);
        Text2[i]->setMaximumWidth(80);
        addEntryField(Text2[i], [this, i] { Text2_LostFocus(i); });
    }
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8})
        Label2[i] = addControl(new QLabel(m_page), "Label2", i);
    for (int i = 0; i <= 16; ++i) {
        DecriptionData[i] = addControl(new QLineEdit(m_page), "DecriptionData", i);
        DecriptionData[i]->setReadOnly(true);
        DecriptionData[i]->setFocusPolicy(Qt::NoFocus);
        DecriptionData[i]->setMaximumWidth(80);
    }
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

    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");
    acceptFileDrops(this);
}

uscStep2::~uscStep2() = default;

QString uscStep2::StepName() const { return gLib().tranStr(QStringLiteral("NormalCommonSettingScr")); }

void uscStep2::choose(const QMap<int, QRadioButton *> &options, int index)
{
    // setChecked raises no click: choosing by code runs no handler.
    if (QRadioButton *b = options.value(index))
        b->setChecked(true);
}

void uscStep2::setUpDownQuietly(int value)
{
    const QSignalBlocker quiet(UpDown1);
    UpDown1->setValue(value);
}

// =========================================================================
// Showing and refreshing
// =========================================================================

void uscStep2::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (m_DevData) {
        Text1->setText(m_DevData->DeviceCount());
        Text1_Change();
    }
    refreshDisplay();
    Command1.value(7)->setEnabled(true);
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
    Frame2->setVisible(d.PLC == 0);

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
    if (index != 0) {
        Frame2->hide();
        gTrigRegKind = 0;
        gDataRegKind = 0;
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

void uscStep2::oTrig_Click(int index)
{
    gTrigRegKind = index;
    refreshDisplay();
}

void uscStep2::oData_Click(int index)
{
    gDataRegKind = index;
    refreshDisplay();
}

void uscStep2::Option2_Click(int index)
{
    if (m_DevData)
        m_DevData->bProConSet = index == 0;
}

// =========================================================================
// Device count
// =========================================================================

void uscStep2::Text1_Change()
{
    // The arrows follow the typed number where they can show it; taking
    // it must not count as a turn of the arrows.
    const qint32 n = gLib().ToLong(Text1->text(), UpDown1->value());
    if (n >= kMinCount && n <= kMaxCount)
        setUpDownQuietly(n);
}

void uscStep2::UpDown1_Change()
{
    Text1->setText(QString::number(UpDown1->value()));
    Text1->setFocus();
    Text1_LostFocus();
}

void uscStep2::Text1_LostFocus()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const qint32 stored = gLib().ToLong(d.DeviceCount(), 1);
    if (stored > gLib().ToLong(Text1->text(), 0) && !d.SimpleDataClear()) {
        Text1->setText(d.DeviceCount());
        setUpDownQuietly(stored);
    }
    const qint32 n = gLib().ToLong(Text1->text(), 0);
    if (n < kMinCount) {
        Text1->setText(QString::number(kMinCount));
        setUpDownQuietly(kMinCount);
    } else if (n > kMaxCount) {
        Text1->setText(QString::number(kMaxCount));
        setUpDownQuietly(kMaxCount);
    }
    d.mDummyDeviceCount = gLib().ToLong(Text1->text(), kMinCount);
    refreshDisplay();
}

// =========================================================================
// Address fields
// =========================================================================

void uscStep2::Text2_LostFocus(int index)
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString text = Text2.value(index)->text();
    const bool compatible = d.DeviceMode() == DeviceMode::Compatible;
    switch (index) {
    case 0:
        d.setTriggerAdr(d.checkTAddres(text, d.mTriggerAdr));
        Text2.value(0)->setText(d.TriggerAdr());
        break;
    case 1:
        if (compatible) {
            d.setlWriteTrigAdr(d.checkTAddres(text, d.mlWriteTrigAdr));
            Text2.value(1)->setText(d.lWriteTrigAdr());
        } else {
            d.setWDataAdr(d.checkDAddres(text, d.mWDataAdr));
            Text2.value(1)->setText(d.WDataAdr());
        }
        break;
    case 2:
        if (compatible) {
            d.setlWriteDataAdr(d.checkDAddres(text, d.mlWriteDataAdr));
            Text2.value(2)->setText(d.lWriteDataAdr());
        } else {
            d.setRDataAdr(d.checkDAddres(text, d.mRDataAdr));
            Text2.value(2)->setText(d.RDataAdr());
        }
        break;
    case 3:
        d.setOccuTriggerAdr(d.checkDAddres(text, d.mOccuTriggerAdr));
        Text2.value(3)->setText(d.OccuTriggerAdr());
        break;
    default:
        return;
    }
    refreshDisplay();
}

// =========================================================================
// Keys and layout
// =========================================================================

void uscStep2::Command1_Click(int index)
{
    Command1.value(7)->setEnabled(false);
    if (m_DevData) {
        // The settings hold 31 instruments: a count typed and never left
        // ("45", "abc") is kept to what exists before it is stored.
        const qint32 n = qBound(kMinCount, gLib().ToLong(Text1->text(), 0), kMaxCount);
        m_DevData->setDeviceCount(QString::number(n));
    }
    emit ToNextPage(index);
}

void uscStep2::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    placeAboveButtonRow(m_page, lHeight, lWidth);
}
