#include "uscStep3.h"

#include "DeviceOverlap.h"
#include "frmCopy.h"

#include "library/clsLibrary.h"
#include "library/RegisterKind.h"
#include "library/mdlGlobals.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "model/mdlRegister.h"
#include "shell/contract/DesignedText.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepOwner.h"
#include "shell/contract/mdlMainLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The list boxes by array index: the category first in the cascade.
constexpr int kModel = 0;
constexpr int kType = 1;
constexpr int kCategory = 2;
constexpr int kPlacement = 2;
constexpr qint32 kFirstWordRef = 20000;
constexpr qint32 kBitsPerRegister = 8;

// The position of a list box when it lies in the list, otherwise 0: a
// position a shorter list lacks falls back to its first entry.
int fitted(const QComboBox *c, int pos) { return pos >= 0 && pos < c->count() ? pos : 0; }

void refill(QComboBox *c, const QStringList &items, int pos)
{
    const QSignalBlocker quiet(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(items.isEmpty() ? -1 : fitted(c, pos));
}

} // namespace

uscStep3::uscStep3(QWidget *parent) : StepScreen(QStringLiteral("uscStep3"), parent)
{
    Picture1 = addControl(new QFrame(this), "Picture1");
    auto *page = new QVBoxLayout(Picture1);
    TabStrip1 = addControl(new QTabBar(Picture1), "TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    page->addWidget(TabStrip1);

    // The lists reach the panel's right edge; the three fields reach
    // 100 twips before "再計算", which stands 100 twips inside that edge.
    page->setContentsMargins(Twips::toPixels(100), Twips::toPixels(100), Twips::toPixels(100), Twips::toPixels(100));
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(Twips::toPixels(100));
    const char *const listCaptions[] = {"機種", "TYPE", "分類"};
    const int listOrder[] = {kCategory, kModel, kType};
    int r = 0;
    for (int k : listOrder) {
        Combo1[k] = addControl(new QComboBox(Picture1), "Combo1", k);
        Label1[k] = addControl(new QLabel(u8(listCaptions[k]), Picture1), "Label1", k);
        fields->addWidget(Label1[k], r, 0);
        fields->addWidget(Combo1[k], r++, 1, 1, 2);
        connect(Combo1[k], &QComboBox::activated, this, [this, k] { Combo1_Click(k); });
    }
    const char *const fieldCaptions[] = {"バージョン", "起動遅延タイマ", "配置アドレス"};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = addControl(new QLabel(u8(fieldCaptions[i]), Picture1), "Text1", i);
        Text2[i] = addControl(new QLineEdit(Picture1), "Text2", i);
        fields->addWidget(Text1[i], r, 0);
        fields->addWidget(Text2[i], r++, 1);
    }
    for (int i : {0, 1}) {
        Text2[i]->setReadOnly(true);
        Text2[i]->setFocusPolicy(Qt::NoFocus);
    }
    connect(Text2[kPlacement], &QLineEdit::textEdited, this, &uscStep3::Text2_Change);
    addEntryField(Text2[kPlacement], [this] { Text2_Commit(); });
    Command4 = addControl(new QPushButton(u8("再計算"), Picture1), "Command4");
    Command2 = addControl(new QPushButton(u8("配置アドレス 一括計算"), Picture1), "Command2");
    Command3 = addControl(new QPushButton(u8("機器コピー"), Picture1), "Command3");
    fields->addWidget(Command4, r - 1, 2);
    auto *tools = new QHBoxLayout;
    tools->addWidget(Command2);
    tools->addWidget(Command3);
    tools->addStretch(1);
    fields->addLayout(tools, r++, 0, 1, 3);
    fields->setColumnStretch(1, 1);
    page->addLayout(fields);

    vaDevData = addControl(new SpreadGrid(Picture1), "vaDevData");
    vaDevData->setMaxCols(4);
    vaDevData->setMaxRows(0);
    const char *const heads[] = {"No.", "パラメータ", "リファレンス番号", "レジスタ"};
    for (int c = 1; c <= 4; ++c)
        vaDevData->setText(c, 0, u8(heads[c - 1]));
    vaDevData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page->addWidget(vaDevData, 1);

    waiting = addControl(new QLabel(u8("保存中・・・"), this), "waiting");
    waiting->setAlignment(Qt::AlignCenter);
    waiting->hide();

    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");

    // A click, and a tab chosen from the keyboard; the code's own changes
    // are made under a blocker.
    const auto chosen = [this](int index) {
        if (index >= 0 && index + 1 != m_shown)
            TabStrip1_Click(index);
    };
    connect(TabStrip1, &QTabBar::tabBarClicked, this, chosen);
    connect(TabStrip1, &QTabBar::currentChanged, this, chosen);
    connect(Command4, &QPushButton::clicked, this, &uscStep3::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &uscStep3::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &uscStep3::Command3_Click);
    acceptFileDrops(this);
}

uscStep3::~uscStep3() = default;

QString uscStep3::StepName() const { return gLib().tranStr(QStringLiteral("NormalDevSettingScr")); }

StepScreen::TranslateRules uscStep3::translateRules() const
{
    TranslateRules r;
    r.gridHeaders = true;
    return r;
}

clsDeviceData *uscStep3::slot(qint32 n) const { return m_DevData ? m_DevData->GetDeviceData(n) : nullptr; }

qint32 uscStep3::deviceCount() const
{
    return m_DevData ? qBound(1, gLib().ToLong(m_DevData->DeviceCount(), 1), clsCommonData::kMaxDevice) : 1;
}

// =========================================================================
// Showing
// =========================================================================

void uscStep3::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (!m_DevData)
        return;
    const qint32 n = deviceCount();
    {
        const QSignalBlocker quiet(TabStrip1);
        while (TabStrip1->count() > 0)
            TabStrip1->removeTab(0);
        const QString device = gLib().tranStr(QStringLiteral("Device"));
        for (qint32 i = 1; i <= n; ++i) {
            TabStrip1->addTab(device + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
            TabStrip1->setTabData(i - 1, QStringLiteral("Dev") + QString::number(i - 1));
        }
        TabStrip1->setCurrentIndex(0);
    }
    showDevice(1);
    Combo1.value(kType)->setEnabled(m_DevData->DeviceMode() != DeviceMode::Compatible);
    Text1.value(kPlacement)->setText(m_DevData->GetDTitle() + gLib().tranStr(QStringLiteral("LocationAddress")));
    mdlMain::setSpreadAction(controls());
    Command1.value(StepCode::Next)->setEnabled(true);
}

void uscStep3::showDevice(qint32 n)
{
    clsDeviceData *s = slot(n);
    if (!s)
        return;
    m_shown = n;
    QStringList categories;
    for (qint32 i = 0; i <= s->GetFolderMax(); ++i)
        categories << s->GetFolderList(i);
    refill(Combo1.value(kCategory), categories, gLib().ToLong(s->FolderIndex(), 0));
    fillModels(*s);
    fillTypes(*s);
    Text2.value(kPlacement)->setText(s->lDReg());
    Text2.value(kPlacement)->setModified(false);
    showTypeDelay(*s);
    Text2.value(0)->setText(s->DeviceInfo.Version);
    setParamSpread();
    setRegisterColumn();
}

void uscStep3::fillModels(clsDeviceData &s)
{
    QStringList models;
    for (qint32 i = 0; i <= s.GetDeviceMax(); ++i)
        models << gLib().getFileTitleEx(s.GetDeviceList(i));
    refill(Combo1.value(kModel), models, gLib().ToLong(s.DeviceIndex(), 0));
}

void uscStep3::fillTypes(clsDeviceData &s)
{
    QStringList types;
    for (qint32 i = 0; i < s.GetTypeMax(); ++i) {
        const auto t = s.GetTypeList(i);
        types << (t ? t->TypeName() : QString());
    }
    refill(Combo1.value(kType), types, gLib().ToLong(s.TypeIndex(), 0));
}

void uscStep3::showTypeDelay(clsDeviceData &s)
{
    const auto t = s.GetTypeList(gLib().ToLong(s.TypeIndex(), 0));
    Text2.value(1)->setText(t ? QString::number(t->StartDelayTimer) : QString());
}

// =========================================================================
// Tabs and the list cascade
// =========================================================================

void uscStep3::TabStrip1_Click(int index)
{
    const qint32 n = index + 1;
    if (n != m_shown)
        storeDevice(m_shown);
    {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(index);
    }
    showDevice(n);
}

void uscStep3::Combo1_Click(int k)
{
    const int pos = Combo1.value(k)->currentIndex();
    if (pos < 0)
        return;
    switch (k) {
    case kCategory:
        chooseCategory(pos);
        break;
    case kModel:
        if (clsDeviceData *s = slot(m_shown))
            chooseModel(pos, gLib().ToLong(s->TypeIndex(), 0));
        break;
    case kType:
        chooseType(pos);
        break;
    default:
        break;
    }
}

void uscStep3::chooseCategory(int pos)
{
    clsDeviceData *s = slot(m_shown);
    if (!s)
        return;
    const int model = gLib().ToLong(s->DeviceIndex(), 0);
    const int type = gLib().ToLong(s->TypeIndex(), 0);
    s->setFolderIndex(QString::number(pos));
    QStringList models;
    for (qint32 i = 0; i <= s->GetDeviceMax(); ++i)
        models << gLib().getFileTitleEx(s->GetDeviceList(i));
    refill(Combo1.value(kModel), models, model);
    chooseModel(qMax(0, Combo1.value(kModel)->currentIndex()), type);
}

void uscStep3::chooseModel(int pos, int keepType)
{
    clsDeviceData *s = slot(m_shown);
    if (!s)
        return;
    s->setDeviceIndex(QString::number(pos));
    Text2.value(0)->setText(s->DeviceInfo.Version);
    QStringList types;
    for (qint32 i = 0; i < s->GetTypeMax(); ++i) {
        const auto t = s->GetTypeList(i);
        types << (t ? t->TypeName() : QString());
    }
    refill(Combo1.value(kType), types, keepType);
    chooseType(qMax(0, Combo1.value(kType)->currentIndex()));
}

void uscStep3::chooseType(int pos)
{
    clsDeviceData *s = slot(m_shown);
    if (!s)
        return;
    s->setTypeIndex(QString::number(pos));
    setParamSpread();
    setRegisterColumn();
    showTypeDelay(*s);
}

// =========================================================================
// The parameter grid
// =========================================================================

void uscStep3::setParamSpread()
{
    clsDeviceData *s = slot(m_shown);
    const auto type = s ? s->GetTypeList(gLib().ToLong(s->TypeIndex(), 0)) : nullptr;
    vaDevData->setRedraw(false);
    // Rows of the previous type must not show through where a row of this
    // one has fewer fields.
    vaDevData->clearContents();
    vaDevData->setMaxRows(type ? type->ScrMax() : 0);
    for (qint32 i = 0; type && i < type->ScrMax(); ++i) {
        const QStringList fields = type->Scr(i).split(u',');
        for (int c = 0; c < 3 && c < fields.size(); ++c)
            vaDevData->setText(c + 1, i + 1, fields.at(c));
    }
    shareGridColumns();
    vaDevData->setRedraw(true);
}

void uscStep3::shareGridColumns()
{
    // Most of the width to the parameter names; no column narrower than
    // what it holds.
    vaDevData->shareColWidths({8, 52, 20, 20});
}

void uscStep3::setRegisterColumn()
{
    clsDeviceData *s = slot(m_shown);
    if (!s || !m_DevData)
        return;
    const qint32 kind = gDataRegKind == RegisterKind::Hex ? RegisterKind::Hex : RegisterKind::Decimal;
    const QString label = m_DevData->GetDRegLabel();
    const qint64 start = s->mlDReg;
    qint64 offset = -1;
    qint32 bit = 0;
    qint32 previous = 0;
    for (int r = 1; r <= vaDevData->MaxRows(); ++r) {
        qint32 ref = -1;
        if (!readWholeNumber(vaDevData->text(3, r), ref))
            ref = -1;
        const bool bitRow = ref >= 1 && ref < kFirstWordRef;
        if (!bitRow) {
            ++offset;
            bit = 0;
        } else if (ref == previous + 1 && bit < kBitsPerRegister - 1) {
            ++bit;
        } else {
            ++offset;
            bit = 0;
        }
        QString text = label + formatAddress(kind, qint32(start + offset));
        if (bitRow)
            text += u'.' + QString::number(bit);
        vaDevData->setText(4, r, text);
        previous = ref;
    }
    shareGridColumns();
}

// =========================================================================
// Placement
// =========================================================================

void uscStep3::Text2_Change()
{
    // What the user types is stored whenever it reads as an address; the
    // field itself is left alone until it is committed, so the caret stays
    // and an emptied field can be typed into.
    clsDeviceData *s = slot(m_shown);
    if (!s || !m_DevData)
        return;
    s->setlDReg(m_DevData->checkDAddres(Text2.value(kPlacement)->text(), s->mlDReg));
    setRegisterColumn();
}

void uscStep3::Text2_Commit()
{
    clsDeviceData *s = slot(m_shown);
    if (!s || !m_DevData)
        return;
    s->setlDReg(m_DevData->checkDAddres(Text2.value(kPlacement)->text(), s->mlDReg));
    Text2.value(kPlacement)->setText(s->lDReg());
    Text2.value(kPlacement)->setModified(false);
    setRegisterColumn();
}

void uscStep3::Command4_Click()
{
    if (m_shown <= 1 || !m_DevData)
        return;
    clsDeviceData *prev = slot(m_shown - 1);
    if (!prev)
        return;
    // One register after the previous block in every mode: in Compatible
    // mode that is one closer than the placement of all instruments, which
    // also leaves the gap where the error register lies.
    const qint64 next = qint64(prev->mlDReg) + prev->GetDregCount() + 1;
    Text2.value(kPlacement)->setText(formatAddress(gDataRegKind == RegisterKind::Hex ? RegisterKind::Hex : RegisterKind::Decimal, qint32(qMin<qint64>(next, INT32_MAX))));
    Text2_Commit();
}

void uscStep3::Command2_Click()
{
    if (!m_DevData)
        return;
    m_DevData->DregCalc();
    if (clsDeviceData *s = slot(m_shown))
        Text2.value(kPlacement)->setText(s->lDReg());
    setRegisterColumn();
}

// =========================================================================
// Copy
// =========================================================================

void uscStep3::Command3_Click()
{
    if (!m_DevData || !m_DevData->SimpleDataClear())
        return;
    QWidget *owner = OwnerForm && OwnerForm->ownerWindow() ? OwnerForm->ownerWindow() : window();
    frmCopy dialog(owner);
    if (dialog.showModal(owner, m_shown) != 1)
        return;
    QList<qint32> dst;
    if (dialog.GetDstList(dst) == 0)
        return;
    const qint32 n = deviceCount();
    // Only a real instrument can be copied from: slot 0 is the library's
    // template and slots above the count are not in the configuration.
    const qint32 src = dialog.lSrc;
    if (src < 1 || src > n)
        return;
    storeDevice(m_shown);
    const clsDeviceData *from = slot(src);
    for (const qint32 d : std::as_const(dst)) {
        if (d == src || d > n)
            continue;
        clsDeviceData *to = slot(d);
        if (!from || !to)
            continue;
        to->setFolderIndex(from->FolderIndex());
        to->setDeviceIndex(from->DeviceIndex());
        to->setTypeIndex(from->TypeIndex());
        to->setlDReg(from->lDReg());
        to->CategoryName = from->CategoryName;
        to->DeviceName = from->DeviceName;
        to->TypeName = from->TypeName;
    }
    showDevice(m_shown);
}

// =========================================================================
// Overlap check, storing, leaving
// =========================================================================

bool uscStep3::showRegOverLap()
{
    if (DeviceOverlap::askGoOn(OwnerForm ? OwnerForm->ownerWindow() : window()))
        return true;
    Text2.value(kPlacement)->setFocus();
    Text2.value(kPlacement)->selectAll();
    return false;
}

bool uscStep3::checkRegOverLapAll()
{
    if (!m_DevData)
        return true;
    const DeviceOverlap::Pair p = DeviceOverlap::firstOverlap(*m_DevData);
    if (!p.found())
        return true;
    TabStrip1_Click(p.j - 1);
    return showRegOverLap();
}

void uscStep3::storeDevice(qint32 n)
{
    // The controls hold the shown instrument only.
    clsDeviceData *s = n == m_shown ? slot(n) : nullptr;
    if (!s || !m_DevData)
        return;
    // Only a position the list really shows is stored: a list left without
    // a choice must not write -1 (or the last instrument's choice) into the
    // slot.
    const std::pair<int, void (clsDeviceData::*)(const QString &)> lists[] = {
        {kCategory, &clsDeviceData::setFolderIndex},
        {kModel, &clsDeviceData::setDeviceIndex},
        {kType, &clsDeviceData::setTypeIndex},
    };
    const QString current[] = {s->FolderIndex(), s->DeviceIndex(), s->TypeIndex()};
    int i = 0;
    for (const auto &[k, let] : lists) {
        const int pos = Combo1.value(k)->currentIndex();
        if (pos >= 0 && pos < Combo1.value(k)->count() && QString::number(pos) != current[i])
            (s->*let)(QString::number(pos));
        ++i;
    }
    Text2_Commit();
}

void uscStep3::saveAllDevices()
{
    waiting->setGeometry(Picture1->geometry());
    waiting->show();
    waiting->raise();
    TabStrip1->hide();
    vaDevData->hide();
    vaDevData->setRedraw(false);
    for (qint32 n = 1; n <= deviceCount(); ++n) {
        TabStrip1_Click(n - 1);
        storeDevice(n);
    }
    vaDevData->setRedraw(true);
    vaDevData->show();
    TabStrip1->show();
    waiting->hide();
}

void uscStep3::Command1_Click(int index)
{
    if (index == StepCode::Next && !checkRegOverLapAll())
        return;
    Command1.value(StepCode::Next)->setEnabled(false);
    storeDevice(m_shown);
    saveAllDevices();
    emit ToNextPage(index);
}

void uscStep3::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    placeAboveButtonRow(Picture1, lHeight, lWidth);
    // The panel's layout sizes the grid only when it is next laid out.
    if (QLayout *page = Picture1->layout())
        page->activate();
    shareGridColumns();
}
