#include "CommonSettingsScreen.h"

#include "DesignedText.h"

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
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kMinCount = 1;
constexpr int kMaxCount = clsCommonData::kMaxDevice;

} // namespace

CommonSettingsScreen::CommonSettingsScreen(const QString &screenName, CountEcho echo, QWidget *parent)
    : StepScreen(screenName, parent), m_echo(echo)
{
    m_page = new QFrame(this);
}

CommonSettingsScreen::~CommonSettingsScreen() = default;

void CommonSettingsScreen::choose(const QMap<int, QRadioButton *> &options, int index)
{
    if (QRadioButton *b = options.value(index))
        b->setChecked(true);
}

void CommonSettingsScreen::setUpDownQuietly(int value)
{
    const QSignalBlocker quiet(UpDown1);
    UpDown1->setValue(value);
}

// =========================================================================
// Building
// =========================================================================

QGroupBox *CommonSettingsScreen::addMakerFrame(QMap<int, QRadioButton *> &opts, const char *frameName,
                                               const char *optName, std::function<void(int)> handler)
{
    auto *frame = addControl(new QGroupBox(u8("PLC種類"), m_page), frameName);
    auto *row = new QHBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    const char *const makers[] = {"三菱", "オムロン", "キーエンス"};
    for (int i = 0; i < 3; ++i) {
        opts[i] = addControl(new QRadioButton(u8(makers[i]), frame), optName, i);
        group->addButton(opts[i], i);
        row->addWidget(opts[i]);
        connect(opts[i], &QRadioButton::clicked, this, [i, handler] { handler(i); });
    }
    return frame;
}

void CommonSettingsScreen::addProConFrame(QMap<int, QRadioButton *> &opts, const char *optName, int titleIndex,
                                          int noteIndex, const char *note, std::function<void(int)> handler)
{
    FrameProCon = addControl(new QFrame(m_page), "FrameProCon");
    auto *pro = new QGridLayout(FrameProCon);
    pro->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(this);
    Label2[titleIndex] =
        addControl(new QLabel(u8("プログラム調節計のプログラムを設定する。"), FrameProCon), "Label2", titleIndex);
    Label2[noteIndex] = addControl(new QLabel(u8(note), FrameProCon), "Label2", noteIndex);
    const char *const texts[] = {"する", "しない"};
    for (int i = 0; i < 2; ++i) {
        opts[i] = addControl(new QRadioButton(u8(texts[i]), FrameProCon), optName, i);
        group->addButton(opts[i], i);
        connect(opts[i], &QRadioButton::clicked, this, [i, handler] { handler(i); });
    }
    pro->addWidget(Label2[titleIndex], 0, 0, 1, 2);
    pro->addWidget(Label2[noteIndex], 1, 0, 1, 2);
    pro->addWidget(opts[0], 2, 0);
    pro->addWidget(opts[1], 2, 1);
}

void CommonSettingsScreen::storeProConOption(int index)
{
    if (m_DevData)
        m_DevData->bProConSet = index == 0;
}

QGroupBox *CommonSettingsScreen::addKindFrame(QMap<int, QRadioButton *> &opts, const char *frameName,
                                              const char *caption, const char *optName,
                                              std::function<void(int)> handler)
{
    auto *frame = addControl(new QGroupBox(u8(caption), Frame2), frameName);
    auto *row = new QHBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        opts[i] = addControl(new QRadioButton(i == 0 ? QStringLiteral("D") : QStringLiteral("W"), frame), optName, i);
        group->addButton(opts[i], i);
        row->addWidget(opts[i]);
        connect(opts[i], &QRadioButton::clicked, this, [i, handler] { handler(i); });
    }
    return frame;
}

void CommonSettingsScreen::addKindNote()
{
    Label1 = addControl(new QLabel(u8("※Wレジスタは、16進数で入力して下さい。"), Frame2), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red"));
}

void CommonSettingsScreen::arrangeKinds()
{
    auto *kinds = new QGridLayout(Frame2);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(fTrig, 0, 0);
    kinds->addWidget(fData, 0, 1);
    kinds->addWidget(Label1, 1, 0, 1, 2);
}

void CommonSettingsScreen::addCountRow(QVBoxLayout *column)
{
    auto *countRow = new QHBoxLayout;
    Label2[0] = addControl(new QLabel(u8("機器台数"), m_page), "Label2", 0);
    Text1 = addControl(new QLineEdit(m_page), "Text1");
    Text1->setMaximumWidth(60);
    // Only the arrows: the count is typed into Text1, where any text may
    // stand until the field is left (a spin box would refuse "45").
    UpDown1 = addControl(new QSpinBox(m_page), "UpDown1");
    UpDown1->setRange(kMinCount, kMaxCount);
    // As wide as its arrows, so that it sits against Text1 as its partner
    // (an empty part of its frame would stand between them).
    {
        QStyleOptionSpinBox opt;
        opt.initFrom(UpDown1);
        opt.rect = QRect(0, 0, 100, UpDown1->sizeHint().height());
        opt.subControls = QStyle::SC_All;
        const QRect up = UpDown1->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, UpDown1);
        UpDown1->setFixedWidth(qMax(opt.rect.right() - up.left() + 2, 12));
    }
    // The arrows alone: the spin box's own field would show a sliver of a
    // second copy of the count beside Text1.
    if (auto *field = UpDown1->findChild<QLineEdit *>())
        field->hide();
    UpDown1->setFocusPolicy(Qt::NoFocus);
    auto *countField = new QHBoxLayout;
    countField->setSpacing(0);
    countField->addWidget(Text1);
    countField->addWidget(UpDown1);
    countRow->addWidget(Label2[0]);
    countRow->addLayout(countField);
    countRow->addStretch(1);
    column->addLayout(countRow);
    column->addStretch(1);
    connect(Text1, &QLineEdit::textEdited, this, &CommonSettingsScreen::Text1_Change);
    connect(UpDown1, &QSpinBox::valueChanged, this, &CommonSettingsScreen::UpDown1_Change);
    addEntryField(Text1, [this] { Text1_LostFocus(); });
}

void CommonSettingsScreen::addMapFields(QWidget *parent)
{
    for (int i = 0; i <= 16; ++i) {
        DecriptionData[i] = addControl(new QLineEdit(parent), "DecriptionData", i);
        DecriptionData[i]->setReadOnly(true);
        DecriptionData[i]->setFocusPolicy(Qt::NoFocus);
        DecriptionData[i]->setMaximumWidth(80);
    }
}

void CommonSettingsScreen::addStepKeys()
{
    const std::pair<int, const char *> keys[] = {{6, "F6  戻る"}, {7, "F7  次へ"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); });
    Logo = addControl(new QLabel(this), "Logo");
    acceptFileDrops(this);
}

void CommonSettingsScreen::addAddressField(QWidget *parent, int index)
{
    Text2[index] = addControl(new QLineEdit(parent), "Text2", index);
    Text2[index]->setMaximumWidth(80);
    addEntryField(Text2[index], [this, index] { Text2_LostFocus(index); });
}

void CommonSettingsScreen::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (m_DevData) {
        Text1->setText(m_DevData->DeviceCount());
        Text1_Change();
    }
    refreshScreen();
    Command1.value(7)->setEnabled(true);
}

// =========================================================================
// Register kinds
// =========================================================================

void CommonSettingsScreen::oTrig_Click(int index)
{
    gTrigRegKind = index;
    refreshScreen();
}

void CommonSettingsScreen::oData_Click(int index)
{
    gDataRegKind = index;
    refreshScreen();
}

// =========================================================================
// Device count
// =========================================================================

void CommonSettingsScreen::Text1_Change()
{
    // The arrows follow the typed number where they can show it; taking it
    // must not count as a turn of the arrows.
    const qint32 n = gLib().ToLong(Text1->text(), UpDown1->value());
    if (n >= kMinCount && n <= kMaxCount)
        setUpDownQuietly(n);
}

void CommonSettingsScreen::UpDown1_Change()
{
    Text1->setText(QString::number(UpDown1->value()));
    Text1->setFocus();
    Text1_LostFocus();
}

void CommonSettingsScreen::Text1_LostFocus()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const qint32 stored = gLib().ToLong(d.DeviceCount(), 1);
    if (stored > gLib().ToLong(Text1->text(), 0) && !d.SimpleDataClear()) {
        Text1->setText(d.DeviceCount());
        setUpDownQuietly(stored);
    }
    const qint32 typed = gLib().ToLong(Text1->text(), 0);
    const qint32 n = qBound(kMinCount, typed, kMaxCount);
    const bool rewrite = m_echo == CountEcho::Always ? Text1->text() != QString::number(n) : typed != n;
    if (rewrite) {
        Text1->setText(QString::number(n));
        setUpDownQuietly(n);
    }
    d.mDummyDeviceCount = gLib().ToLong(Text1->text(), kMinCount);
    refreshScreen();
}

// =========================================================================
// Address fields
// =========================================================================

void CommonSettingsScreen::Text2_LostFocus(int index)
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString text = Text2.value(index)->text();
    if (index == 0)
        d.setTriggerAdr(d.checkTAddres(text, d.mTriggerAdr));
    else if (index == 3)
        d.setOccuTriggerAdr(d.checkDAddres(text, d.mOccuTriggerAdr));
    else if (!storeAddress(index, text))
        return;
    // The field shows the stored value again, with the whole screen.
    refreshScreen();
}

// =========================================================================
// Keys and layout
// =========================================================================

void CommonSettingsScreen::Command1_Click(int index)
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

void CommonSettingsScreen::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    placeAboveButtonRow(m_page, lHeight, lWidth);
}
