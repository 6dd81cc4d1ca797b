#include "uscStep4S.h"

#include "SimpleRegOverlap.h"

#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "model/mdlRegister.h"
#include "platform/Twips.h"
#include "shell/contract/DesignedText.h"
#include "shell/contract/mdlMainLayout.h"
#include "shell/contract/DialogPrompt.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepOwner.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr qint32 kTabCommon = 1;
constexpr qint32 kTabRead = 2;
constexpr qint32 kTabWrite = 3;

SpreadGrid *readOnlyGrid(QWidget *parent, int cols, int rows)
{
    auto *g = new SpreadGrid(parent);
    g->setMaxCols(cols);
    g->setMaxRows(rows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void setRowTexts(SpreadGrid *g, int row, const QString &c1, const QString &c2, const QString &c3)
{
    g->setText(1, row, c1);
    g->setText(2, row, c2);
    g->setText(3, row, c3);
}

} // namespace

uscStep4S::uscStep4S(QWidget *parent) : ConfirmationScreen(QStringLiteral("uscStep4S"), parent)
{
    Picture2 = addControl(new QFrame(this), "Picture2");
    makeStatusControls(Picture2);

    TabStrip1 = addControl(new QTabBar(this), "TabStrip1");
    TabStrip1->setExpanding(false);
    const std::pair<const char *, const char *> tabs[] = {{"共通", "Common"}, {"R", "Read"}, {"W", "Write"}};
    for (const auto &[caption, key] : tabs)
        TabStrip1->setTabData(TabStrip1->addTab(u8(caption)), QString::fromLatin1(key));
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            TabStrip1_Click(index);
    });

    Picture1[0] = addControl(new QFrame(this), "Picture1", 0);
    ShowDetailBtn = addControl(new QPushButton(QStringLiteral("showDetail"), Picture1[0]), "ShowDetailBtn");
    connect(ShowDetailBtn, &QPushButton::clicked, this, &uscStep4S::ShowDetailBtn_Click);
    setFunctionKey(2, ShowDetailBtn, [this] { ShowDetailBtn_Click(); });

    vaSpread1[0] = addControl(readOnlyGrid(Picture1[0], 3, 5), "vaSpread1", 0);
    const char *const summary[] = {"接続台数", "起動遅延タイマ", "PLC通信エラー内容", "通信カウンタ",
                                   "ファームバージョン"};
    for (int r = 1; r <= 5; ++r)
        vaSpread1[0]->setText(1, r, u8(summary[r - 1]));
    vaSpread2[0] = addControl(readOnlyGrid(Picture1[0], 3, 5), "vaSpread2", 0);
    const char *const common[] = {"書込・読出トリガフラグ", "書込テーブル先頭", "読出テーブル先頭", "書込データ先頭",
                                  "読出データ先頭"};
    for (int r = 1; r <= 5; ++r)
        vaSpread2[0]->setText(1, r, u8(common[r - 1]));
    for (int i : {1, 2}) {
        vaSpread2[i] = addControl(readOnlyGrid(Picture1[0], 3, 2), "vaSpread2", i);
        vaSpread2[i]->setText(1, 1, u8("使用配置レジスタ数"));
        vaSpread2[i]->setText(1, 2, u8(i == 1 ? "完了コード先頭" : "リードトリガ先頭"));
    }
    vaSpread3[0] = addControl(readOnlyGrid(Picture1[0], 5, 0), "vaSpread3", 0);
    const char *const devCols[] = {"分類", "機種", "TYPE", "D/W", "先頭ｱﾄﾞﾚｽ"};
    vaSpread3[1] = addControl(readOnlyGrid(Picture1[0], 5, 0), "vaSpread3", 1);
    const char *const listCols[] = {"機器No./機種", "ﾊﾟﾗﾒｰﾀ", "ﾘﾌｧﾚﾝｽ", "D/W", "配置ｱﾄﾞﾚｽ"};
    for (int c = 1; c <= 5; ++c) {
        vaSpread3[0]->setText(c, 0, u8(devCols[c - 1]));
        vaSpread3[1]->setText(c, 0, u8(listCols[c - 1]));
    }
    for (SpreadGrid *g : {vaSpread1[0], vaSpread2[0], vaSpread2[1], vaSpread2[2]})
        g->horizontalHeader()->hide();
    // The labels take the room the letter and value columns leave; in the
    // lists the first three columns share what the letter and address
    // columns leave.
    for (SpreadGrid *g : {vaSpread1[0], vaSpread2[0], vaSpread2[1], vaSpread2[2]})
        fitColumns(g, {1, {}});
    for (SpreadGrid *g : {vaSpread3[0], vaSpread3[1]})
        fitColumns(g, {0, {{1, 0.4}, {2, 0.4}, {3, 0.2}}});

    makeKeyRow(KeyPolicy::WhenEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{this, Picture1[0], Picture2, TabStrip1, vaSpread1[0],
                                                       vaSpread2[0], vaSpread2[1], vaSpread2[2], vaSpread3[0],
                                                       vaSpread3[1]})
        acceptFileDrops(w);
}

uscStep4S::~uscStep4S() = default;

QString uscStep4S::StepName() const { return gLib().tranStr(QStringLiteral("SimpleConfSettingScr")); }

StepScreen::TranslateRules uscStep4S::translateRules() const
{
    TranslateRules r;
    r.gridHeaders = true;
    r.gridKeyIndex = true;
    r.gridRowLabels = true;
    r.tabCaptions = true;
    return r;
}

// =========================================================================
// Showing
// =========================================================================

void uscStep4S::showEvent(QShowEvent *event)
{
    StepScreen::showEvent(event);
    if (!m_DevData)
        return;
    showCommonSummary();
    // QTabBar says nothing when it is on the first tab already: the tab is
    // filled here either way.
    selectTab(kTabCommon);
    resetConnectionStatus();
    setReadingOrder({TabStrip1, vaSpread1.value(0), vaSpread2.value(0), vaSpread2.value(1), vaSpread2.value(2),
                     ShowDetailBtn, vaSpread3.value(0), vaSpread3.value(1)});
    // The keys work from the first moment, also when the step was reached
    // without a click on it (a file opened, a step changed by a key).
    returnFocus(nullptr);
}

void uscStep4S::showCommonSummary()
{
    clsCommonData &d = *m_DevData;
    const QString dl = d.GetDRegLabel();
    const QString tl = d.GetTRegLabel();
    SpreadGrid *s1 = vaSpread1.value(0);
    s1->setText(3, 1, d.DeviceCount() + gLib().tranStr(QStringLiteral("Dai")));
    s1->setText(3, 2, d.calcMaxTimer());
    s1->setText(2, 3, dl);
    s1->setText(3, 3, d.OccuTriggerAdr());
    s1->setText(2, 4, dl);
    s1->setText(3, 4, formatAddress(gDataRegKind, d.mOccuTriggerAdr + 1));
    s1->setText(2, 5, dl);
    s1->setText(3, 5, formatAddress(gDataRegKind, d.mOccuTriggerAdr + 2));

    SpreadGrid *s2 = vaSpread2.value(0);
    setRowTexts(s2, 1, s2->text(1, 1), tl, d.TriggerAdr());
    setRowTexts(s2, 2, s2->text(1, 2), tl, formatAddress(gTrigRegKind, d.mTriggerAdr + 20));
    setRowTexts(s2, 3, s2->text(1, 3), tl, formatAddress(gTrigRegKind, d.mTriggerAdr + 120));
    setRowTexts(s2, 4, s2->text(1, 4), dl, d.WDataAdr());
    setRowTexts(s2, 5, s2->text(1, 5), dl, d.RDataAdr());

    SpreadGrid *w = vaSpread2.value(1);
    w->setText(3, 1, QString::number(d.UseWCount()));
    if (d.bCompCode)
        setRowTexts(w, 2, gLib().tranStr(QStringLiteral("CompCodeCaption")), tl, d.lCompCode());
    else
        setRowTexts(w, 2, QString(), QString(), QString());
    SpreadGrid *r = vaSpread2.value(2);
    r->setText(3, 1, QString::number(d.UseRCount()));
    if (d.bReadTrigger)
        setRowTexts(r, 2, gLib().tranStr(QStringLiteral("ReadTriggerCaption")), tl, d.lReadTrigger());
    else
        setRowTexts(r, 2, QString(), QString(), QString());
}

void uscStep4S::selectTab(qint32 tab)
{
    {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(tab - 1);
    }
    showTabContent(tab);
}

void uscStep4S::TabStrip1_Click(int index) { selectTab(index + 1); }

void uscStep4S::showTabContent(qint32 tab)
{
    if (!m_DevData)
        return;
    clsCommonData &d = *m_DevData;
    mlTab = tab;
    for (SpreadGrid *g : {vaSpread2.value(0), vaSpread2.value(1), vaSpread2.value(2), vaSpread3.value(0),
                          vaSpread3.value(1)})
        g->hide();
    const QString dl = d.GetDRegLabel();
    if (tab == kTabCommon) {
        vaSpread2.value(0)->setVisible(d.bProConSet);
        ShowDetailBtn->setText(multiLineText(QStringLiteral("F2SimpleConfCommon")));
        relayout();
        SpreadGrid *g = vaSpread3.value(0);
        const qint32 n = qBound(0, gLib().ToLong(d.DeviceCount(), 0), clsCommonData::kMaxDevice);
        g->setRedraw(false);
        g->setMaxRows(n);
        for (qint32 i = 1; i <= n; ++i) {
            const clsDeviceData *slot = d.GetDeviceData(i);
            if (!slot)
                continue;
            g->setText(1, i, slot->CategoryName);
            g->setText(2, i, slot->DeviceName);
            g->setText(3, i, slot->TypeName);
            g->setText(4, i, dl);
            g->setText(5, i, slot->lDReg());
        }
        g->setRedraw(true);
        g->show();
        emit SubTitleChange(gLib().tranStr(QStringLiteral("CommonConfCaption")));
        return;
    }
    const bool read = tab == kTabRead;
    vaSpread2.value(read ? 2 : 1)->show();
    SpreadGrid *g = vaSpread3.value(1);
    const qint32 rows = qBound(0, d.lMaxRWRegista, clsCommonData::kMaxRWEntry);
    const qint32 start = read ? d.mRStartAdr : d.mWStartAdr;
    g->setRedraw(false);
    g->setMaxRows(rows);
    for (qint32 i = 1; i <= rows; ++i) {
        const clsRWData *e = read ? d.GetRData(i) : d.GetWData(i);
        // An entry naming no instrument that exists is not in use.
        const bool used = e && e->DevNo >= 1 && e->DevNo <= clsCommonData::kMaxDevice;
        g->setText(1, i, used ? e->GetDeviceLabel() : QString());
        g->setText(2, i, used ? e->ParamName : QString());
        g->setText(3, i, used ? e->RefNo : QString());
        g->setText(4, i, dl);
        g->setText(5, i, formatAddress(gDataRegKind, start + i - 1));
    }
    g->setRedraw(true);
    g->show();
    ShowDetailBtn->setText(multiLineText(read ? QStringLiteral("F2SimpleConfRead") : QStringLiteral("F2SimpleConfWrite")));
    relayout();
    emit SubTitleChange(gLib().tranStr(read ? QStringLiteral("ReadConfCaption") : QStringLiteral("WriteConfCaption")));
}

// =========================================================================
// Overlap
// =========================================================================

bool uscStep4S::showRegOverLap(SpreadGrid *vSpr, qint32 ActiveRow, qint32 ActiveCol, qint32 ActiveTab)
{
    if (DialogPrompt::askOverlapGoOn(dialogOwner()))
        return true;
    selectTab(ActiveTab);
    if (vSpr) {
        vSpr->setActiveCell(ActiveCol, ActiveRow);
        vSpr->setFocus();
    }
    return false;
}

bool uscStep4S::checkDreg()
{
    if (!m_DevData)
        return true;
    const SimpleRegOverlap hit = SimpleRegOverlap::find(*m_DevData);
    if (!hit.found)
        return true;
    SpreadGrid *grid = hit.grid == SimpleRegOverlap::Grid::Instruments ? vaSpread3.value(0) : vaSpread3.value(1);
    return showRegOverLap(grid, hit.row, 5, hit.tab);
}

// =========================================================================
// Connection check, detail, buttons
// =========================================================================

void uscStep4S::ShowDetailBtn_Click() { runDetails(); }

void uscStep4S::showDetails()
{
    if (!OwnerForm)
        return;
    switch (mlTab) {
    case kTabCommon:
        OwnerForm->ShowTrigger(true);
        break;
    case kTabRead:
        OwnerForm->ShowReadTrigger();
        break;
    case kTabWrite:
        OwnerForm->ShowCompCode();
        break;
    default:
        break;
    }
}

bool uscStep4S::overlapAllows(qint32 command)
{
    // The report shows the configuration as it is: no question before it.
    return command == StepCode::Export || checkDreg();
}

QString uscStep4S::settingFilePattern() const { return QStringLiteral("*.k4S"); }

QWidget *uscStep4S::focusHome() const { return mlTab == kTabCommon ? vaSpread3.value(0) : vaSpread3.value(1); }

// =========================================================================
// Layout
// =========================================================================

void uscStep4S::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    StepScreen::layoutScreen(lHeight, lWidth);
    // Send, export and save have their own places in the row.
    mdlMain::arrangeButtons(lHeight, lWidth, controls());
    const int tabW = lWidth - 200;
    const int statusH = 500;
    const int pageTop = 500;
    const int w = tabW - 200;
    const int panelH = lHeight - pageTop - statusH - 400 - 300;
    if (w <= 0 || panelH <= 1400)
        return;
    auto place = [](QWidget *wdg, int left, int top, int width, int height) {
        wdg->setGeometry(Twips::toPixels(QRect(left, top, qMax(0, width), qMax(0, height))));
    };
    // The tab strip across the top (the bar alone: the pages are the panel
    // below it), the page panel under it, the status panel above the button
    // row; both panels centred.
    place(TabStrip1, 100, 100, tabW, 400);
    place(Picture1.value(0), lWidth / 2 - w / 2, pageTop, w, panelH);
    place(Picture2, lWidth / 2 - w / 2, lHeight - statusH - 400 - 300, w, statusH);
    // The status panel: the text at the left, the port list and the check
    // at the right.
    place(Label2, 0, 100, w - 4000, 300);
    place(Command2, w - 100 - 1400, 30, 1400, 400);
    place(Combo1, w - 100 - 1400 - 100 - 2200, 60, 2200, 340);
    // The detail button is as large as its caption (two lines) needs.
    const QSize need = ShowDetailBtn->sizeHint();
    const int btnW = qMax(1400, Twips::fromPixels(need.width()));
    const int btnH = qMax(700, Twips::fromPixels(need.height()));
    const int btnLeft = w - 100 - btnW;
    place(ShowDetailBtn, btnLeft, 100, btnW, btnH);
    const int half = (btnLeft - 300) / 2;
    const int topH = 1800;
    place(vaSpread1.value(0), 100, 100, half, topH);
    for (SpreadGrid *g : vaSpread2)
        place(g, half + 200, 100, half, topH);
    for (SpreadGrid *g : vaSpread3)
        place(g, 100, 100 + topH + 100, 2 * half + 100, panelH - (100 + topH) - 200);
}
