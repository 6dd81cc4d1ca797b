#include "uscStep4.h"

#include "DeviceOverlap.h"

#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "model/mdlRegister.h"
#include "shell/contract/DesignedText.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepOwner.h"
#include "shell/contract/mdlMainLayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QComboBox>

namespace {

constexpr int kCategoryCol = 2;
constexpr int kModelCol = 3;
constexpr int kTypeCol = 4;
constexpr int kLetterCol = 5;
constexpr int kStartCol = 6;
constexpr int kDeviceCols = 6;

QColor lockedGrey() { return QPalette().color(QPalette::Disabled, QPalette::WindowText); }
QColor openWhite() { return QPalette().color(QPalette::Base); }

void styleBlock(SpreadGrid *g, int col, int col2, int row, int row2, bool bLock, bool bGrey)
{
    g->setLocked(col, row, col2, row2, bLock);
    g->setBlockColor(col, row, col2, row2, bLock && bGrey ? lockedGrey() : openWhite());
}

} // namespace

uscStep4::uscStep4(QWidget *parent) : ConfirmationScreen(QStringLiteral("uscStep4"), parent)
{
    Picture1 = addControl(new QFrame(this), "Picture1");
    auto *page = new QGridLayout(Picture1);

    vaSpread1 = addControl(new SpreadGrid(Picture1), "vaSpread1");
    vaSpread1->setMaxCols(3);
    vaSpread1->setMaxRows(5);
    const char *const summary[] = {"接続台数", "起動遅延タイマ", "PLC通信エラー内容", "通信カウンタ", "ファームバージョン"};
    for (int r = 1; r <= 5; ++r)
        vaSpread1->setText(1, r, u8(summary[r - 1]));
    vaSpread2 = addControl(new SpreadGrid(Picture1), "vaSpread2");
    vaSpread2->setMaxCols(3);
    vaSpread2->setMaxRows(5);
    const char *const areas[] = {"書込・読出トリガフラグ", "書込テーブル先頭", "読出テーブル先頭", "書込データ先頭", "読出データ先頭"};
    for (int r = 1; r <= 5; ++r)
        vaSpread2->setText(1, r, u8(areas[r - 1]));
    vaSpread3 = addControl(new SpreadGrid(Picture1), "vaSpread3");
    vaSpread3->setMaxCols(kDeviceCols);
    vaSpread3->setMaxRows(0);
    const char *const heads[] = {"機器", "分類", "機種", "TYPE", "D/W", "先頭ｱﾄﾞﾚｽ"};
    for (int c = 1; c <= kDeviceCols; ++c)
        vaSpread3->setText(c, 0, u8(heads[c - 1]));
    // The labels take the room the letter and value columns leave; in the
    // instrument list category, model and type share what the number,
    // letter and address columns leave.
    fitColumns(vaSpread1, {1, {}});
    fitColumns(vaSpread2, {1, {}});
    fitColumns(vaSpread3, {0, {{kCategoryCol, 0.5}, {kModelCol, 0.3}, {kTypeCol, 0.2}}});
    page->addWidget(vaSpread1, 0, 0);
    page->addWidget(vaSpread2, 0, 1);
    page->addWidget(vaSpread3, 1, 0, 1, 2);
    page->setRowStretch(1, 1);

    auto *tools = new QHBoxLayout;
    makeStatusControls(Picture1);
    Command4 = addControl(new QPushButton(u8("再計算"), Picture1), "Command4");
    cmdFunction[2] = addControl(new QPushButton(u8("F2 参照トリガー・テーブル詳細"), Picture1), "cmdFunction", 2);
    tools->addWidget(Label2, 1);
    tools->addWidget(Combo1);
    tools->addWidget(Command2);
    tools->addWidget(Command4);
    tools->addWidget(cmdFunction[2]);
    page->addLayout(tools, 2, 0, 1, 2);

    // Every key runs its handler whatever its button's state: send tests
    // its permission itself, after its overlap question.
    const auto always = KeyPolicy::EvenWhenDisabled;
    makeKeyRow(always);
    setFunctionKey(2, cmdFunction[2], [this] { cmdFunction_Click(2); }, always);

    connect(cmdFunction[2], &QPushButton::clicked, this, [this] { cmdFunction_Click(2); });
    connect(Command4, &QPushButton::clicked, this, &uscStep4::Command4_Click);
    connect(vaSpread1, &SpreadGrid::changed, this, &uscStep4::vaSpread1_Change);
    connect(vaSpread1, &SpreadGrid::listChoice, this, &uscStep4::vaSpread1_ListChoice);
    connect(vaSpread2, &SpreadGrid::changed, this, &uscStep4::vaSpread2_Change);
    connect(vaSpread3, &SpreadGrid::changed, this, &uscStep4::vaSpread3_Change);
    connect(vaSpread3, &SpreadGrid::listChoice, this, &uscStep4::vaSpread3_ListChoice);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Picture1),
                       static_cast<QWidget *>(vaSpread1), static_cast<QWidget *>(vaSpread2),
                       static_cast<QWidget *>(vaSpread3)})
        acceptFileDrops(w);
}

uscStep4::~uscStep4() = default;

QString uscStep4::StepName() const { return gLib().tranStr(QStringLiteral("NormalConfSettingScr")); }

StepScreen::TranslateRules uscStep4::translateRules() const
{
    TranslateRules rules;
    rules.gridHeaders = true;
    rules.gridRowLabels = true;
    return rules;
}

bool uscStep4::compatible() const { return m_DevData && m_DevData->DeviceMode() == DeviceMode::Compatible; }

qint32 uscStep4::deviceCount() const
{
    return m_DevData ? qBound(1, gLib().ToLong(m_DevData->DeviceCount(), 1), clsCommonData::kMaxDevice) : 1;
}

QString uscStep4::settingFilePattern() const
{
    return compatible() ? QStringLiteral("*.k4C") : QStringLiteral("*.k4N");
}

QWidget *uscStep4::focusHome() const { return vaSpread3; }

// =========================================================================
// Showing
// =========================================================================

void uscStep4::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (!m_DevData)
        return;
    QStringList counts;
    const QString dai = gLib().tranStr(QStringLiteral("Dai"));
    for (int n = 1; n <= clsCommonData::kMaxDevice; ++n)
        counts << QString::number(n) + dai;
    vaSpread1->setListCell(3, 1, counts.join(u'\t'));
    vaSpread1->setListIndex(3, 1, deviceCount() - 1);
    refreshCommonSpreads();
    // Every row is built from the settings on every showing: a file opened
    // straight into this step, or choices made on the steps before, must
    // not meet rows left from an earlier showing (or none at all).
    setDeviceRows(0);
    vaSpread1->setActiveCell(1, 1);
    vaSpread2->setActiveCell(1, 1);

    cmdFunction.value(2)->setText(multiLineText(compatible() ? QStringLiteral("WriteTriggerDetailCaption")
                                                             : QStringLiteral("RefTriggerTableDetailCaption")));
    resetConnectionStatus();
    mdlMain::setSpreadAction(controls());
    setReadingOrder({vaSpread1, vaSpread2, vaSpread3}, {Command4, cmdFunction.value(2)});
    // The keys work from the first moment, also when the step was reached
    // without a click on it (a file opened, a step changed by a key).
    returnFocus(nullptr);
}

void uscStep4::hideEvent(QHideEvent *event)
{
    gLibGui().saveColWidth(vaSpread3);
    StepScreen::hideEvent(event);
}

void uscStep4::refreshCommonSpreads()
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString dLetter = d.GetDRegLabel();
    const QString tLetter = d.GetTRegLabel();

    styleBlock(vaSpread1, 1, 2, 1, 5, true, false);
    styleBlock(vaSpread1, 3, 3, 1, 1, false, false);
    styleBlock(vaSpread1, 3, 3, 2, 5, true, true);
    styleBlock(vaSpread1, 3, 3, 3, 3, false, false);
    vaSpread1->setBlockAlignment(1, 1, 1, 5, Qt::AlignLeft | Qt::AlignVCenter);
    vaSpread1->setBlockAlignment(2, 1, 3, 5, Qt::AlignCenter);
    const QString summary[] = {d.OccuTriggerAdr(), d.CommCounter(), d.DevVersion()};
    for (int r = 3; r <= 5; ++r) {
        vaSpread1->setText(2, r, dLetter);
        vaSpread1->setText(3, r, summary[r - 3]);
    }

    struct Area {
        const char *key;
        QString letter;
        QString address;
        bool open;
    };
    QList<Area> rows;
    if (compatible()) {
        rows = {{"CompatiWriteTriggerStart", tLetter, d.lWriteTrigAdr(), true},
                {"CompatiWriteDataStart", dLetter, d.lWriteDataAdr(), true}};
    } else {
        rows = {{"ReadWriteTriggerFlag", tLetter, d.TriggerAdr(), true},
                {"WriteTableStart", tLetter, d.WriteTable1(), false},
                {"ReadTableStart", tLetter, d.ReadTable1(), false},
                {"WriteDataStart", dLetter, d.WDataAdr(), true},
                {"ReadDataStart", dLetter, d.RDataAdr(), true}};
    }
    vaSpread2->setMaxRows(int(rows.size()));
    styleBlock(vaSpread2, 1, 2, 1, -1, true, false);
    for (int r = 1; r <= rows.size(); ++r) {
        const Area &a = rows.at(r - 1);
        styleBlock(vaSpread2, 3, 3, r, r, !a.open, true);
        vaSpread2->setText(1, r, gLib().tranStr(QString::fromLatin1(a.key)));
        vaSpread2->setText(2, r, a.letter);
        vaSpread2->setText(3, r, a.address);
        vaSpread2->setRowHeightOf(r, vaSpread1->rowHeight(qMin(r, 5)));
    }
    vaSpread2->setBlockAlignment(1, 1, 1, -1, Qt::AlignLeft | Qt::AlignVCenter);
    vaSpread2->setBlockAlignment(2, 1, 3, -1, Qt::AlignCenter);
}

// =========================================================================
// The device rows
// =========================================================================

QString uscStep4::categoryList() const
{
    clsDeviceData *t = m_DevData ? m_DevData->GetDeviceData(0) : nullptr;
    if (!t)
        return QString();
    QStringList out;
    const QString first = t->GetFolderList(0);
    out << first;
    for (qint32 i = 1; i <= t->GetFolderMax(); ++i)
        out << t->GetFolderList(i);
    return out.join(u'\t');
}

void uscStep4::makeDeviceComboList(clsDeviceData &s, int row)
{
    QStringList models;
    for (qint32 i = 0; i <= s.GetDeviceMax(); ++i)
        models << gLib().getFileTitleEx(s.GetDeviceList(i));
    vaSpread3->setListCell(kModelCol, row, models.join(u'\t'));
    vaSpread3->setListIndex(kModelCol, row, gLib().ToLong(s.DeviceIndex(), -1));
}

void uscStep4::makeTypeComboList(clsDeviceData &s, int row)
{
    QStringList types;
    for (qint32 i = 0; i < s.GetTypeMax(); ++i) {
        const auto t = s.GetTypeList(i);
        types << (t ? t->TypeName() : QString());
    }
    vaSpread3->setListCell(kTypeCol, row, types.join(u'\t'));
    vaSpread3->setListIndex(kTypeCol, row, gLib().ToLong(s.TypeIndex(), -1));
}

void uscStep4::showDeviceStartAddress(clsDeviceData &s, int row) { vaSpread3->setText(kStartCol, row, s.lDReg()); }

void uscStep4::buildDeviceRow(qint32 row, const QString &categories)
{
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    if (!s)
        return;
    vaSpread3->setText(1, row, QString::number(row));
    vaSpread3->setText(kLetterCol, row, m_DevData->GetDRegLabel());
    vaSpread3->setListCell(kCategoryCol, row, categories);
    vaSpread3->setListIndex(kCategoryCol, row, gLib().ToLong(s->FolderIndex(), -1));
    makeDeviceComboList(*s, row);
    makeTypeComboList(*s, row);
    showDeviceStartAddress(*s, row);
}

void uscStep4::setDeviceRows(qint32 oldCount)
{
    if (!m_DevData)
        return;
    const qint32 n = deviceCount();
    vaSpread3->setRedraw(false);
    vaSpread3->setMaxRows(n);
    const QString categories = categoryList();
    for (qint32 row = oldCount + 1; row <= n; ++row)
        buildDeviceRow(row, categories);
    styleBlock(vaSpread3, 1, 1, 1, -1, true, false);
    styleBlock(vaSpread3, kCategoryCol, kModelCol, 1, -1, false, false);
    styleBlock(vaSpread3, kTypeCol, kTypeCol, 1, -1, compatible(), true);
    styleBlock(vaSpread3, kLetterCol, kLetterCol, 1, -1, true, false);
    styleBlock(vaSpread3, kStartCol, kStartCol, 1, -1, false, false);
    vaSpread3->setRedraw(true);
    showMaxTimer();
}

void uscStep4::showMaxTimer()
{
    if (m_DevData)
        vaSpread1->setText(3, 2, m_DevData->calcMaxTimer());
}

// =========================================================================
// Edits
// =========================================================================

void uscStep4::vaSpread1_ListChoice(int col, int row)
{
    if (!m_DevData || col != 3 || row != 1)
        return;
    const qint32 old = deviceCount();
    m_DevData->setDeviceCount(QString::number(vaSpread1->listIndex(3, 1) + 1));
    // Rows that are new here start from the defaults of the mode; the rows
    // kept keep their choices, and slots dropped keep their data.
    for (qint32 i = old + 1; i <= deviceCount(); ++i)
        if (clsDeviceData *s = m_DevData->GetDeviceData(i))
            s->ClearData(m_DevData->DeviceMode());
    setDeviceRows(qMin(old, deviceCount()));
}

void uscStep4::vaSpread1_Change(int col, int row)
{
    Q_UNUSED(col);
    if (!m_DevData || row != 3)
        return;
    m_DevData->setOccuTriggerAdr(m_DevData->checkDAddres(vaSpread1->text(3, 3), m_DevData->mOccuTriggerAdr));
    vaSpread1->setText(3, 3, m_DevData->OccuTriggerAdr());
    refreshCommonSpreads();
}

void uscStep4::vaSpread2_Change(int col, int row)
{
    Q_UNUSED(col);
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    const QString text = vaSpread2->text(3, row);
    if (compatible()) {
        if (row == 1) {
            d.setlWriteTrigAdr(d.checkTAddres(text, d.mlWriteTrigAdr));
        } else if (row == 2) {
            d.setlWriteDataAdr(d.checkDAddres(text, d.mlWriteDataAdr));
        }
    } else {
        switch (row) {
        case 1:
            d.setTriggerAdr(d.checkTAddres(text, d.mTriggerAdr));
            break;
        case 4:
            d.setWDataAdr(d.checkDAddres(text, d.mWDataAdr));
            break;
        case 5:
            d.setRDataAdr(d.checkDAddres(text, d.mRDataAdr));
            break;
        default:
            break;
        }
    }
    refreshCommonSpreads();
}

void uscStep4::vaSpread3_Change(int col, int row)
{
    if (!m_DevData)
        return;
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    if (!s)
        return;
    if (col == kStartCol) {
        s->setlDReg(m_DevData->checkDAddres(vaSpread3->text(kStartCol, row), s->mlDReg));
        showDeviceStartAddress(*s, row);
    }
}

void uscStep4::vaSpread3_ListChoice(int col, int row)
{
    if (!m_DevData || row < 1 || row > deviceCount())
        return;
    vaSpread3->setActiveCell(col, row);
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    if (!s)
        return;
    switch (col) {
    case kCategoryCol:
        chooseCategory(row);
        break;
    case kModelCol:
        chooseModel(row, gLib().ToLong(s->TypeIndex(), 0));
        break;
    case kTypeCol:
        chooseType(row);
        break;
    default:
        break;
    }
}

void uscStep4::chooseCategory(int row)
{
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    const int model = gLib().ToLong(s->DeviceIndex(), 0);
    const int type = gLib().ToLong(s->TypeIndex(), 0);
    s->setFolderIndex(QString::number(qMax(0, vaSpread3->listIndex(kCategoryCol, row))));
    makeDeviceComboList(*s, row);
    vaSpread3->setListIndex(kModelCol, row, model);
    chooseModel(row, type);
}

void uscStep4::chooseModel(int row, int keepType)
{
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    // A position the new list lacks falls back to its first entry.
    int model = vaSpread3->listIndex(kModelCol, row);
    if (model < 0) {
        model = 0;
        vaSpread3->setListIndex(kModelCol, row, 0);
    }
    s->setDeviceIndex(QString::number(model));
    makeTypeComboList(*s, row);
    vaSpread3->setListIndex(kTypeCol, row, keepType);
    chooseType(row);
}

void uscStep4::chooseType(int row)
{
    clsDeviceData *s = m_DevData->GetDeviceData(row);
    int type = vaSpread3->listIndex(kTypeCol, row);
    if (type < 0) {
        type = 0;
        vaSpread3->setListIndex(kTypeCol, row, 0);
    }
    s->setTypeIndex(QString::number(type));
    showDeviceStartAddress(*s, row);
    showMaxTimer();
}

void uscStep4::Command4_Click()
{
    if (!m_DevData)
        return;
    m_DevData->DregCalc();
    for (int row = 1; row <= vaSpread3->MaxRows(); ++row)
        if (clsDeviceData *s = m_DevData->GetDeviceData(row))
            showDeviceStartAddress(*s, row);
}

// =========================================================================
// Commands
// =========================================================================

bool uscStep4::showRegOverLap(SpreadGrid *vSpr, qint32 ActiveRow, qint32 ActiveCol)
{
    if (DeviceOverlap::askGoOn(dialogOwner()))
        return true;
    if (vSpr) {
        vSpr->setActiveCell(ActiveCol, ActiveRow);
        vSpr->setFocus();
    }
    return false;
}

bool uscStep4::checkDeviceRegOverlap()
{
    if (!m_DevData)
        return true;
    const DeviceOverlap::Pair p = DeviceOverlap::firstOverlap(*m_DevData);
    return !p.found() || showRegOverLap(vaSpread3, p.j, kStartCol);
}

bool uscStep4::overlapAllows(qint32 command)
{
    Q_UNUSED(command);
    return checkDeviceRegOverlap();
}

void uscStep4::cmdFunction_Click(int index)
{
    Q_UNUSED(index);
    runDetails();
}

void uscStep4::showDetails()
{
    if (OwnerForm)
        OwnerForm->ShowTrigger(false);
}

void uscStep4::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    // Send, export and save have their own places in the row.
    mdlMain::arrangeButtons(lHeight, lWidth, controls());
    placeAboveButtonRow(Picture1, lHeight, lWidth);
}
