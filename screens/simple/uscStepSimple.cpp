#include "uscStepSimple.h"

#include "library/clsLibrary.h"
#include "library/clsLog.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "model/mdlRegister.h"
#include "platform/Twips.h"
#include "shell/contract/DesignedText.h"
#include "shell/contract/SpreadGrid.h"

#include <algorithm>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kColLabel = 1;
constexpr int kColCategory = 2;
constexpr int kColParam = 3;
constexpr int kColRef = 4;
constexpr int kColKind = 5;
constexpr int kColPlace = 6;

// Painting stops while a whole grid is rewritten.
struct RedrawOff {
    SpreadGrid *grid;
    bool was;
    explicit RedrawOff(SpreadGrid *g) : grid(g), was(g->redraw()) { grid->setRedraw(false); }
    ~RedrawOff() { grid->setRedraw(was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;
};

} // namespace

uscStepSimple::uscStepSimple(QWidget *parent) : StepScreen(QStringLiteral("uscStepSimple"), parent)
{
    TabStrip1 = addControl(new QTabBar(this), "TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->setFocusPolicy(Qt::NoFocus);
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        selectTab(index);
    });

    vaSpread3 = addControl(new SpreadGrid(this), "vaSpread3");
    vaSpread3->setMaxCols(6);
    vaSpread3->setMaxRows(kRows);
    const char *const headers[] = {"機器No./機種", "ｶﾃｺﾞﾘ", "ﾊﾟﾗﾒｰﾀ", "ﾘﾌｧﾚﾝｽ", "D/W", "配置ﾚｼﾞｽﾀ"};
    for (int c = 1; c <= 6; ++c)
        vaSpread3->setText(c, 0, u8(headers[c - 1]));
    // Written by the screen only: the device label, the kind letter and the
    // placements that follow from the first.
    vaSpread3->setLocked(kColLabel, 1, kColLabel, kRows, true);
    vaSpread3->setLocked(kColKind, 1, kColKind, kRows, true);
    vaSpread3->setLocked(kColPlace, 2, kColPlace, kRows, true);
    connect(vaSpread3, &SpreadGrid::changed, this, &uscStepSimple::vaSpread3_Change);
    connect(vaSpread3, &SpreadGrid::listChoice, this, &uscStepSimple::vaSpread3_Change);
    vaSpread3->installEventFilter(this);

    Image1 = addControl(new QLabel(this), "Image1");
    Frame1 = addControl(new QGroupBox(this), "Frame1");
    auto *f1 = new QHBoxLayout(Frame1);
    auto *group = new QButtonGroup(this);
    const char *const options[] = {"無", "有"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = addControl(new QRadioButton(u8(options[i]), Frame1), "Option1", i);
        group->addButton(Option1[i], i);
        f1->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Text2[0] = addControl(new QLineEdit(Frame1), "Text2", 0);
    Text2[0]->setMaximumWidth(80);
    f1->addWidget(Text2[0]);
    addEntryField(Text2[0], [this] { Text2_LostFocus(0); });

    Frame2 = addControl(new QGroupBox(u8("使用配置レジスタ数"), this), "Frame2");
    auto *f2 = new QHBoxLayout(Frame2);
    Text2[1] = addControl(new QLineEdit(Frame2), "Text2", 1);
    Text2[1]->setReadOnly(true);
    Text2[1]->setMaximumWidth(60);
    Label2[2] = addControl(new QLabel(QStringLiteral("/"), Frame2), "Label2", 2);
    Label2[3] = addControl(new QLabel(Frame2), "Label2", 3);
    f2->addWidget(Text2[1]);
    f2->addWidget(Label2[2]);
    f2->addWidget(Label2[3]);

    Label3[0] = addControl(new QLabel(this), "Label3", 0);
    RegistaRange[0] = addControl(new QLabel(this), "RegistaRange", 0);
    Label3[1] = addControl(new QLabel(u8("～"), this), "Label3", 1);
    RegistaRange[1] = addControl(new QLabel(this), "RegistaRange", 1);

    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");
    // Tab reads the band above the tabs first, then the tabs and the list.
    chainTabOrder({Option1.value(0), Option1.value(1), Text2.value(0), Text2.value(1), TabStrip1, vaSpread3});
}

uscStepSimple::~uscStepSimple() = default;

qint32 uscStepSimple::StepNo() const { return writeList() ? 4 : readList() ? 5 : 0; }

QString uscStepSimple::StepName() const
{
    if (writeList())
        return gLib().tranStr(QStringLiteral("SimpleSettingWScr"));
    if (readList())
        return gLib().tranStr(QStringLiteral("SimpleSettingRScr"));
    return QString();
}

StepScreen::TranslateRules uscStepSimple::translateRules() const
{
    TranslateRules r;
    r.gridHeaders = true;
    return r;
}

// =========================================================================
// Rows and their device
// =========================================================================

clsRWData *uscStepSimple::getRWRow(int r) const
{
    if (!m_DevData)
        return nullptr;
    if (writeList())
        return m_DevData->GetWData(r);
    if (readList())
        return m_DevData->GetRData(r);
    return nullptr;
}

qint32 uscStepSimple::rowDevice(int r) const
{
    // A row in use names its own device in its label ("05/VC31"); any other
    // row belongs to the selected tab.
    bool ok = false;
    const qint32 d = vaSpread3->text(kColLabel, r).left(2).toInt(&ok);
    return ok && d >= 1 && d <= clsCommonData::kMaxDevice ? d : mlCurDevice;
}

QString uscStepSimple::deviceFileTitle(qint32 device) const
{
    clsDeviceData *slot = m_DevData ? m_DevData->GetDeviceData(device) : nullptr;
    return slot ? slot->DeviceName : QString();
}

qint32 uscStepSimple::getUsedRegCount() const
{
    if (!m_DevData)
        return 0;
    return writeList() ? m_DevData->UseWCount() : readList() ? m_DevData->UseRCount() : 0;
}

void uscStepSimple::initRowCategoryCombo(qint32 device, int r)
{
    vaSpread3->setListCell(kColCategory, r, m_DevData->RefDic().CatComboStr.value(deviceFileTitle(device)));
    vaSpread3->setListIndex(kColCategory, r, 0);
    vaSpread3_Change(kColCategory, r);
}

// =========================================================================
// Showing
// =========================================================================

void uscStepSimple::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    clsLibrary &lib = gLib();
    const RedrawOff quiet(vaSpread3);
    Label2.value(3)->setText(QString::number(d.lMaxRWRegista));
    const QString ico = QCoreApplication::applicationDirPath() + QStringLiteral("/ico/");
    Image1->setPixmap(QPixmap(ico + (readList() ? QStringLiteral("read.gif") : QStringLiteral("write.gif"))));
    if (readList()) {
        Frame1->setTitle(d.GetTTitle() + lib.tranStr(QStringLiteral("ReadTriggerCaption")));
        Option1.value(d.bReadTrigger ? 1 : 0)->setChecked(true);
        Option1_Click(d.bReadTrigger ? 1 : 0);
        Text2.value(0)->setText(d.lReadTrigger());
        vaSpread3->setText(kColPlace, 1, d.RStartAdr());
    } else {
        Frame1->setTitle(d.GetTTitle() + lib.tranStr(QStringLiteral("CompCodeCaption")));
        Option1.value(d.bCompCode ? 1 : 0)->setChecked(true);
        Option1_Click(d.bCompCode ? 1 : 0);
        Text2.value(0)->setText(d.lCompCode());
        vaSpread3->setText(kColPlace, 1, d.WStartAdr());
    }
    Label3.value(0)->setText(d.GetDTitle() + lib.tranStr(QStringLiteral("RegisterPlacementAvailable")));
    vaSpread3_Change(kColPlace, 1);
    // The band's titles and counts of this list (and of the language in
    // use) decide its size.
    layoutScreen(Twips::fromPixels(height()), Twips::fromPixels(width()));

    const qint32 count = qBound(1, lib.ToLong(d.DeviceCount(), 1), clsCommonData::kMaxDevice);
    {
        // Rebuilding the tabs must not count as choosing one.
        const QSignalBlocker quietTabs(TabStrip1);
        while (TabStrip1->count() > 0)
            TabStrip1->removeTab(0);
        for (qint32 n = 1; n <= count; ++n) {
            const int t = TabStrip1->addTab(lib.tranStr(QStringLiteral("Device")) + lib.get0FillStr(n, 2));
            TabStrip1->setTabData(t, QStringLiteral("Dev") + QString::number(n - 1));
        }
    }
    // Tab 1's device while the rows are built; the tab change below sets it
    // again.
    mlCurDevice = 1;
    const QString letter = d.GetDRegLabel();
    for (int r = 1; r <= kRows; ++r) {
        clsRWData *e = getRWRow(r);
        if (e && (e->DevNo < 0 || e->DevNo > clsCommonData::kMaxDevice)) {
            // No instrument has that number (a damaged or foreign file): the
            // entry cannot be sent to anything and is not in use.
            gLog().LogWrite(QStringLiteral("uscStepSimple entry ") + QString::number(r) + QStringLiteral(" DevNo ")
                            + QString::number(e->DevNo) + QStringLiteral(" not in use"));
            e->DevNo = 0;
            e->DevName.clear();
            e->RefNo.clear();
        }
        if (!e || e->DevNo == 0) {
            vaSpread3->setText(kColLabel, r, QString());
            vaSpread3->setTextCell(kColRef, r);
            vaSpread3->setText(kColRef, r, QString());
        } else {
            vaSpread3->setText(kColLabel, r, lib.get0FillStr(e->DevNo, 2) + u'/' + e->GetDeviceName());
            initRowCategoryCombo(e->DevNo, r);
            vaSpread3->setText(kColRef, r, e->RefNo);
            vaSpread3_Change(kColRef, r);
        }
        vaSpread3->setText(kColKind, r, letter);
    }
    const QColor face = palette().color(QPalette::Button);
    vaSpread3->setBlockColor(kColPlace, 2, kColPlace, kRows, face);
    vaSpread3->setBlockColor(kColKind, 1, kColKind, kRows, face);
    Command1.value(7)->setEnabled(true);
    selectTab(0);
}

// =========================================================================
// Tabs
// =========================================================================

void uscStepSimple::selectTab(int index)
{
    if (index < 0 || index >= TabStrip1->count())
        return;
    {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(index);
    }
    TabStrip1_Click();
}

void uscStepSimple::TabStrip1_Click()
{
    if (!m_DevData)
        return;
    mlCurDevice = TabStrip1->currentIndex() + 1;
    const RedrawOff quiet(vaSpread3);
    for (int r = 1; r <= kRows; ++r)
        if (vaSpread3->text(kColLabel, r).isEmpty())
            initRowCategoryCombo(mlCurDevice, r);
    showRowColors();
    clsDeviceData *slot = m_DevData->GetDeviceData(mlCurDevice);
    emit SubTitleChange(slot ? slot->GetDeviceName() : QString());
}

void uscStepSimple::showRowColors()
{
    // Rows of other instruments are grey; they stay editable and their
    // edits go to their own instrument.
    const QColor face = palette().color(QPalette::Button);
    for (int r = 1; r <= kRows; ++r) {
        const clsRWData *e = getRWRow(r);
        const bool own = !e || e->DevNo == 0 || e->DevNo == mlCurDevice;
        vaSpread3->setBlockColor(kColLabel, r, kColRef, r, own ? QColor() : face);
    }
}

// =========================================================================
// Cells
// =========================================================================

void uscStepSimple::vaSpread3_Change(int col, int row)
{
    if (!m_DevData || row < 1 || row > kRows)
        return;
    clsCommonData &d = *m_DevData;
    clsRefDic &dic = d.RefDic();
    clsLibrary &lib = gLib();
    const qint32 dev = rowDevice(row);
    const QString title = deviceFileTitle(dev);
    clsRWData *e = getRWRow(row);

    switch (col) {
    case kColCategory: {
        const QString cat = vaSpread3->text(kColCategory, row);
        if (!cat.isEmpty()) {
            // The parameter list of the new category; emptying the parameter
            // is no edit of it (the entry stays as it is).
            vaSpread3->setListCell(kColParam, row, dic.ParamComboStr.value(title).value(cat));
        }
        break;
    }
    case kColParam: {
        const QString param = vaSpread3->text(kColParam, row);
        if (param.isEmpty())
            vaSpread3->setText(kColRef, row, QString());
        else
            vaSpread3->setText(kColRef, row,
                               dic.DeviceDic.value(title).value(vaSpread3->text(kColCategory, row)).value(param));
        if (e)
            e->ParamName = param;
        vaSpread3_Change(kColRef, row);
        return;
    }
    case kColRef: {
        const QString ref = vaSpread3->text(kColRef, row);
        const QString s = ref.isEmpty() ? QString() : dic.FindCatParam(title, ref);
        if (!s.isEmpty()) {
            const QString cat = s.section(u',', 0, 0);
            const QString param = s.section(u',', 1, 1);
            vaSpread3->setText(kColCategory, row, cat);
            vaSpread3_Change(kColCategory, row);
            vaSpread3->setText(kColParam, row, param);
            clsDeviceData *slot = d.GetDeviceData(dev);
            vaSpread3->setText(kColLabel, row,
                               lib.get0FillStr(dev, 2) + u'/' + (slot ? slot->GetDeviceName() : QString()));
            if (e) {
                e->DevName = title;
                e->ParamName = param;
                e->DevNo = dev;
                e->RefNo = ref;
            }
        } else {
            // The row goes back to its first category, with that
            // category's parameters to choose from.
            vaSpread3->setListIndex(kColCategory, row, 0);
            vaSpread3_Change(kColCategory, row);
            vaSpread3->setText(kColRef, row, QString());
            vaSpread3->setText(kColLabel, row, QString());
            if (e) {
                e->DevName.clear();
                e->RefNo.clear();
                e->DevNo = 0;
            }
        }
        break;
    }
    case kColPlace: {
        if (row != 1)
            break;
        const QString text = vaSpread3->text(kColPlace, 1);
        if (writeList()) {
            d.setWStartAdr(d.checkDAddres(text, d.mWStartAdr));
            vaSpread3->setText(kColPlace, 1, d.WStartAdr());
        } else if (readList()) {
            d.setRStartAdr(d.checkDAddres(text, d.mRStartAdr));
            vaSpread3->setText(kColPlace, 1, d.RStartAdr());
        }
        const qint32 start = writeList() ? d.mWStartAdr : d.mRStartAdr;
        for (int r = 2; r <= kRows; ++r)
            // Computed without a limit: a start near the top shows where the
        // entries would really go.
        vaSpread3->setText(kColPlace, r, formatAddress(gDataRegKind, start + r - 1));
        const QString letter = d.GetDRegLabel();
        RegistaRange.value(0)->setText(letter + vaSpread3->text(kColPlace, 1));
        RegistaRange.value(1)->setText(letter + vaSpread3->text(kColPlace, kRows));
        break;
    }
    default:
        break;
    }
    Text2.value(1)->setText(QString::number(getUsedRegCount()));
}

// =========================================================================
// Register option and field
// =========================================================================

void uscStepSimple::Option1_Click(int index)
{
    if (!m_DevData)
        return;
    const bool used = index == 1;
    if (writeList())
        m_DevData->bCompCode = used;
    else if (readList())
        m_DevData->bReadTrigger = used;
    Text2.value(0)->setEnabled(used);
}

void uscStepSimple::Text2_LostFocus(int index)
{
    if (!m_DevData || index != 0)
        return;
    clsCommonData &d = *m_DevData;
    const QString text = Text2.value(0)->text();
    if (writeList()) {
        d.setlCompCode(d.checkTAddres(text, d.mlCompCode));
        Text2.value(0)->setText(d.lCompCode());
    } else if (readList()) {
        d.setlReadTrigger(d.checkTAddres(text, d.mlReadTrigger));
        Text2.value(0)->setText(d.lReadTrigger());
    }
}

// =========================================================================
// Keys and layout
// =========================================================================

bool uscStepSimple::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vaSpread3 && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->modifiers() & Qt::ControlModifier
            && (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown)) {
            const int to = TabStrip1->currentIndex() + (ke->key() == Qt::Key_PageUp ? -1 : 1);
            selectTab(to);
            return true;
        }
    }
    return StepScreen::eventFilter(watched, event);
}

void uscStepSimple::Command1_Click(int index)
{
    Command1.value(7)->setEnabled(false);
    emit ToNextPage(index);
}

void uscStepSimple::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    // Top band: icon, register option, count, range; the tabs and the grid
    // take the rest above the button row.
    const int w = lWidth - 200;
    const int h = lHeight - 700;
    if (w <= 0 || h <= 1200)
        return;
    auto px = [](int twips) { return Twips::toPixels(twips); };
    auto tw = [](int pixels) { return Twips::fromPixels(pixels); };
    // The frames are as large as their title and fields need (never below
    // their designed 700 twips); the range labels follow them, and the tab
    // strip and the grid start below the band.
    const int band = std::max({700, tw(Frame1->sizeHint().height()), tw(Frame2->sizeHint().height())});
    const int w1 = qMax(3600, tw(Frame1->sizeHint().width()));
    const int w2 = qMax(2600, tw(Frame2->sizeHint().width()));
    Image1->setGeometry(px(100), px(100), px(600), px(600));
    Frame1->setGeometry(px(800), px(50), px(w1), px(band));
    Frame2->setGeometry(px(800 + w1 + 100), px(50), px(w2), px(band));
    int x = 800 + w1 + 100 + w2 + 200;
    const int labelTop = 50 + band / 2 - 150;
    for (QLabel *l : {Label3.value(0), RegistaRange.value(0), Label3.value(1), RegistaRange.value(1)}) {
        const int designed = l == Label3.value(0) ? 2800 : l == Label3.value(1) ? 300 : 1000;
        const int lw = qMax(designed, tw(l->sizeHint().width()));
        l->setGeometry(px(x), px(labelTop), px(lw), px(300));
        x += lw;
    }
    const int tabTop = 50 + band + 150;
    TabStrip1->setGeometry(px(100), px(tabTop), px(w), px(400));
    vaSpread3->setGeometry(px(100), px(tabTop + 400), px(w), px(qMax(0, h - tabTop - 300)));
    vaSpread3->shareColWidths({18, 22, 26, 12, 6, 16});
}
