#include "uscStep4.h"

#include "DeviceOverlap.h"

#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "model/DeviceMode.h"
#include "model/clsCommonData.h"
#include "model/mdlRegister.h"
#include "shell/contract/DesignedText.h"
#include "shell/contract/ConnectionCheck.h"
#include "shell/contract/SerialPortList.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepOwner.h"
#include "shell/contract/mdlMainLayout.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr qint32 kOkExclamation = 48;
constexpr qint32 kSaveFlags = 1026;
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

uscStep4::uscStep4(QWidget *parent) : StepScreen(QStringLiteral("uscStep4"), parent)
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
    page->addWidget(vaSpread1, 0, 0);
    page->addWidget(vaSpread2, 0, 1);
    page->addWidget(vaSpread3, 1, 0, 1, 2);
    page->setRowStretch(1, 1);

    auto *tools = new QHBoxLayout;
    Label2 = addControl(new QLabel(u8("送信の前にパソコンとの接続を確認して下さい"), Picture1), "Label2");
    Combo1 = addControl(new QComboBox(Picture1), "Combo1");
    Combo1->addItems(SerialPortList::entries());
    Command2 = addControl(new QPushButton(u8("F5 接続確認"), Picture1), "Command2");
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
    const std::pair<int, const char *> keys[] = {
        {1, "F1 送信"}, {3, "F3  Export"}, {6, "F6  戻る"}, {8, "F8  保存"}, {10, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); }, always);
    Logo = addControl(new QLabel(this), "Logo");
    setFunctionKey(2, cmdFunction[2], [this] { cmdFunction_Click(2); }, always);
    setFunctionKey(5, Command2, [this] { Command2_Click(); }, always);

    connect(cmdFunction[2], &QPushButton::clicked, this, [this] { cmdFunction_Click(2); });
    connect(Command2, &QPushButton::clicked, this, &uscStep4::Command2_Click);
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

QWidget *uscStep4::dialogOwner() { return OwnerForm && OwnerForm->ownerWindow() ? OwnerForm->ownerWindow() : window(); }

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

    Label2->setText(gLib().tranStr(QStringLiteral("BeforeConnectCaption")));
    Label2->setPalette(QPalette());
    QFont f = Label2->font();
    f.setBold(false);
    Label2->setFont(f);
    cmdFunction.value(2)->setText(gLib().tranStr(compatible() ? QStringLiteral("WriteTriggerDetailCaption")
                                                              : QStringLiteral("RefTriggerTableDetailCaption")));
    Command1.value(StepCode::Send)->setEnabled(false);
    Command1.value(StepCode::Export)->setEnabled(true);
    Combo1->setCurrentIndex(ConnectionCheck::lastPortIndex(Combo1->count()));
    mdlMain::setSpreadAction(controls());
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

void uscStep4::Command1_Click(int index)
{
    switch (index) {
    case StepCode::Send:
        sendCommand();
        break;
    case StepCode::Export:
        exportCommand();
        break;
    case StepCode::Save:
        saveCommand();
        break;
    default:
        emit ToNextPage(index);
        break;
    }
}

void uscStep4::sendCommand()
{
    // The question comes first: a send pressed before the connection check
    // still tells of an overlap.
    const bool goOn = checkDeviceRegOverlap();
    if (!goOn || !Command1.value(StepCode::Send)->isEnabled())
        return;
    emit ToNextPage(StepCode::Send);
}

void uscStep4::saveCommand()
{
    if (!m_DevData || !checkDeviceRegOverlap())
        return;
    const bool compat = compatible();
    const QString pattern = compat ? QStringLiteral("*.k4C") : QStringLiteral("*.k4N");
    const QString filter = gLib().tranStr(compat ? QStringLiteral("KV4SettingFile(*.k4C)")
                                                 : QStringLiteral("KV4SettingFile(*.k4N)"))
                           + QChar(0) + pattern;
    QWidget *owner = dialogOwner();
    const QString name = gLibGui().showFileSave(owner, gLib().tranStr(QStringLiteral("SaveAs")), QString(), filter,
                                                m_DevData->GetLastFolder(), kSaveFlags, pattern.mid(1));
    // The user must not leave believing the file is there.
    if (!name.isEmpty() && !m_DevData->save(name))
        gLibGui().showMessage(m_DevData->errorString(), kOkExclamation, QString(), QString(), 0, owner);
    emit ToNextPage(StepCode::Save);
}

void uscStep4::exportCommand()
{
    if (m_DevData && checkDeviceRegOverlap() && m_report.filter && m_report.write) {
        QWidget *owner = dialogOwner();
        const QString name
            = gLibGui().showFileSave(owner, gLib().tranStr(QStringLiteral("SaveAs")), QString(), m_report.filter(),
                                     m_DevData->GetLastExportFolder(), kSaveFlags, QStringLiteral(".csv"));
        QString why;
        if (!name.isEmpty() && !m_report.write(name, &why))
            gLibGui().showMessage(why, kOkExclamation, QString(), QString(), 0, owner);
    }
    emit ToNextPage(StepCode::Export);
}

void uscStep4::Command2_Click()
{
    if (!m_DevData || !mComm)
        return;
    if (!ConnectionCheck::run(*Combo1, *m_DevData, *mComm).accepted)
        return;
    Label2->setText(gLib().tranStr(QStringLiteral("ConnectCompleted")));
    // A colour value is red + 256 green + 65536 blue.
    const quint32 orange = gLib().StrToColor(QStringLiteral("vbOrange"));
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, QColor(int(orange & 0xFF), int((orange >> 8) & 0xFF), int((orange >> 16) & 0xFF)));
    Label2->setPalette(p);
    QFont f = Label2->font();
    f.setBold(true);
    Label2->setFont(f);
    Command1.value(StepCode::Send)->setEnabled(true);
}

void uscStep4::cmdFunction_Click(int index)
{
    Q_UNUSED(index);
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
