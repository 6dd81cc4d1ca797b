#include "uscStep2S.h"

#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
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

void choose(const QMap<int, QRadioButton *> &options, int index)
{
    // setChecked raises no click: choosing by code runs no handler.
    if (QRadioButton *b = options.value(index))
        b->setChecked(true);
}

} // namespace

uscStep2S::uscStep2S(QWidget *parent) : StepScreen(QStringLiteral("uscStep2S"), parent)
{
    m_page = new QFrame(this);
    auto *columns = new QHBoxLayout(m_page);
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(20);

    // PLC maker
    Frame5 = addControl(new QGroupBox(u8("PLC種類"), m_page), "Frame5");
    auto *plcRow = new QHBoxLayout(Frame5);
    auto *plcGroup = new QButtonGroup(this);
    const char *const makers[] = {"三菱", "オムロン", "キーエンス"};
    for (int i = 0; i < 3; ++i) {
        PLC[i] = addControl(new QRadioButton(u8(makers[i]), Frame5), "PLC", i);
        plcGroup->addButton(PLC[i], i);
        plcRow->addWidget(PLC[i]);
        connect(PLC[i], &QRadioButton::clicked, this, [this, i] { PLC_Click(i); });
    }
    left->addWidget(Frame5);

    // Register kinds (Mitsubishi)
    Frame2 = addControl(new QFrame(m_page), "Frame2");
    auto *kinds = new QGridLayout(Frame2);
    kinds->setContentsMargins(0, 0, 0, 0);
    auto kindFrame = [&](QGroupBox *&frame, QMap<int, QRadioButton *> &opts, const char *frameName,
                         const char *caption, const char *optName, void (uscStep2S::*handler)(int)) {
        frame = addControl(new QGroupBox(u8(caption), Frame2), frameName);
        auto *row = new QHBoxLayout(frame);
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            opts[i] = addControl(new QRadioButton(i == 0 ? QStringLiteral("D") : QStringLiteral("W"), frame),
                                 optName, i);
            group->addButton(opts[i], i);
            row->addWidget(opts[i]);
            connect(opts[i], &QRadioButton::clicked, this, [this, i, handler] { (this->*handler)(i); });
        }
    };
    kindFrame(fTrig, oTrig, "fTrig", "@トリガレジスタ", "oTrig", &uscStep2S::oTrig_Click);
    kindFrame(fData, oData, "fData", "*データレジスタ", "oData", &uscStep2S::oData_Click);
    Label1 = addControl(new QLabel(u8("※Wレジスタは、16進数で入力して下さい。"), Frame2), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red"));
    kinds->addWidget(fTrig, 0, 0);
    kinds->addWidget(fData, 0, 1);
    kinds->addWidget(Label1, 1, 0, 1, 2);
    left->addWidget(Frame2);

    // Program controller
    FrameProCon = addControl(new QFrame(m_page), "FrameProCon");
    auto *pro = new QGridLayout(FrameProCon);
    pro->setContentsMargins(0, 0, 0, 0);
    auto *proGroup = new QButtonGroup(this);
    Label2[8] = addControl(new QLabel(u8("プログラム調節計のプログラムを設定する。"), FrameProCon), "Label2", 8);
    Label2[2] = addControl(new QLabel(u8("（シンプルWのリトライトリガは常時使用）"), FrameProCon), "Label2", 2);
    const char *const proTexts[] = {"する", "しない"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = addControl(new QRadioButton(u8(proTexts[i]), FrameProCon), "Option1", i);
        proGroup->addButton(Option1[i], i);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    pro->addWidget(Label2[8], 0, 0, 1, 2);
    pro->addWidget(Label2[2], 1, 0, 1, 2);
    pro->addWidget(Option1[0], 2, 0);
    pro->addWidget(Option1[1], 2, 1);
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
    connect(Text1, &QLineEdit::textEdited, this, &uscStep2S::Text1_Change);
    connect(UpDown1, &QSpinBox::valueChanged, this, &uscStep2S::UpDown1_Change);
    addEntryField(Text1, [this] { Text1_LostFocus(); });

    // The address fields and the register map
    Frame1 = addControl(new QFrame(m_page), "Frame1");
    auto *map = new QGridLayout(Frame1);
    columns->addWidget(Frame1, 1);
    for (int i = 0; i <= 5; ++i) {
        Text2[i] = addControl(new QLineEdit(Frame1), "Text2", i);
        Text2[i]->setMaximumWidth(80);
        addEntryField(Text2[i], [this, i] { Text2_LostFocus(i); });
        LREG[i] = addControl(new QLabel(QStringLiteral("D"), Frame1), "LREG", i);
    }
    for (int i : {1, 3, 4, 5, 6, 7})
        Label2[i] = addControl(new QLabel(Frame1), "Label2", i);
    for (int i = 0; i <= 16; ++i) {
        DecriptionData[i] = addControl(new QLineEdit(Frame1), "DecriptionData", i);
        DecriptionData[i]->setReadOnly(true);
        DecriptionData[i]->setFocusPolicy(Qt::NoFocus);
        DecriptionData[i]->setMaximumWidth(80);
    }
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

    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");
    acceptFileDrops(this);
}

uscStep2S::~uscStep2S() = default;

QString uscStep2S::StepName() const { return gLib().tranStr(QStringLiteral("SimpleCommonSettingScr")); }

void uscStep2S::setUpDownQuietly(int value)
{
    const QSignalBlocker quiet(UpDown1);
    UpDown1->setValue(value);
}

// =========================================================================
// Showing and refreshing
// =========================================================================

void uscStep2S::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (m_DevData) {
        Text1->setText(m_DevData->DeviceCount());
        Text1_Change();
    }
    refreshAddressMap();
    Command1.value(7)->setEnabled(true);
}

void uscStep2S::refreshAddressMap()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    // Only Mitsubishi has two kinds; for the other makers both are "D", as
    // choosing the maker makes them (a loaded file may say otherwise).
    Frame2->setVisible(d.PLC == 0);
    if (d.PLC != 0) {
        gTrigRegKind = 0;
        gDataRegKind = 0;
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

void uscStep2S::oTrig_Click(int index)
{
    gTrigRegKind = index;
    refreshAddressMap();
}

void uscStep2S::oData_Click(int index)
{
    gDataRegKind = index;
    refreshAddressMap();
}

void uscStep2S::Option1_Click(int index)
{
    if (m_DevData)
        m_DevData->bProConSet = index == 0;
}

// =========================================================================
// Device count
// =========================================================================

void uscStep2S::Text1_Change()
{
    // The arrows follow the typed number where they can show it; taking it
    // must not count as a turn of the arrows.
    const qint32 n = gLib().ToLong(Text1->text(), UpDown1->value());
    if (n >= kMinCount && n <= kMaxCount)
        setUpDownQuietly(n);
}

void uscStep2S::UpDown1_Change()
{
    Text1->setText(QString::number(UpDown1->value()));
    Text1->setFocus();
    Text1_LostFocus();
}

void uscStep2S::Text1_LostFocus()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const qint32 stored = gLib().ToLong(d.DeviceCount(), 1);
    // Fewer instruments leave list entries of devices that are gone: the
    // lists are offered for clearing, and No keeps the count as it was.
    if (stored > gLib().ToLong(Text1->text(), 0) && !d.SimpleDataClear()) {
        Text1->setText(d.DeviceCount());
        setUpDownQuietly(stored);
    }
    const qint32 n = qBound(kMinCount, gLib().ToLong(Text1->text(), 0), kMaxCount);
    if (Text1->text() != QString::number(n)) {
        Text1->setText(QString::number(n));
        setUpDownQuietly(n);
    }
    d.mDummyDeviceCount = n;
    refreshAddressMap();
}

// =========================================================================
// Address fields
// =========================================================================

void uscStep2S::Text2_LostFocus(int index)
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString text = Text2.value(index)->text();
    switch (index) {
    case 0:
        d.setTriggerAdr(d.checkTAddres(text, d.mTriggerAdr));
        break;
    case 1:
        d.setWDataAdr(d.checkDAddres(text, d.mWDataAdr));
        break;
    case 2:
        d.setRDataAdr(d.checkDAddres(text, d.mRDataAdr));
        break;
    case 3:
        d.setOccuTriggerAdr(d.checkDAddres(text, d.mOccuTriggerAdr));
        break;
    case 4:
        d.setlReadTrigger(d.checkTAddres(text, d.mlReadTrigger));
        break;
    case 5:
        d.setlCompCode(d.checkTAddres(text, d.mlCompCode));
        break;
    default:
        return;
    }
    // The field shows the stored value again, with the whole map.
    refreshAddressMap();
}

// =========================================================================
// Keys and layout
// =========================================================================

void uscStep2S::Command1_Click(int index)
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

void uscStep2S::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    placeAboveButtonRow(m_page, lHeight, lWidth);
}
