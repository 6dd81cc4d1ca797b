#include "frmTrigger.h"

#include "GridBorders.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "model/clsCommonData.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace {

constexpr int kRows = 28;

// The item texts of the two rows of each of the fourteen registers.
const char *const kItems[kRows] = {
    "書込トリガL", "（機器１～１５）", "書込トリガH", "（機器１６～３１）", "読出トリガL", "（機器１～１５）",
    "読出トリガH", "（機器１６～３１）", "書込トリガL", "（機器１～１５）", "書込トリガH", "（機器１６～３１）",
    "読出トリガL", "（機器１～１５）", "読出トリガH", "（機器１６～３１）", "読書共通",     "（機器１～１５）",
    "読書共通",    "（機器１６～３１）", "書込完了L", "（機器１～１５）", "書込完了H", "（機器１６～３１）",
    "読出完了L",   "（機器１～１５）", "読出完了H", "（機器１６～３１）",
};

// First rows of the areas the modes may blank.
constexpr int kAreaB = 5;  // Simple R/W: rows 5..8 of area B are unused
constexpr int kAreaC = 17; // the program-controller model registers

} // namespace

QString frmTrigger::seriesName(int code)
{
    // Neutral names of our own for the two model series.
    return code == 0 ? QStringLiteral("Aシリーズ") : QStringLiteral("Bシリーズ");
}

frmTrigger::frmTrigger(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg, bool bSimple,
                       float sVer)
    : RegisterMapView(Owner, QStringLiteral("frmTrigger"), QStringLiteral("参照"), QStringLiteral("sprTrigger"), 19,
                      {7, 10}, QStringLiteral("1/2"))
{
    m_simple = bSimple;
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("書込・読出トリガフラグ一覧"), 120, 120, 15.75, true);
    Text1 = addHeaderStrip();
    Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("A:トリガ操作テーブル：ビットに1セットでトリガON"), 180, 4320);
    Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("B:プロコンパターンテーブル：ビットに1セットでトリガON"), 180,
                      4620);
    Label4 = addLabel(QStringLiteral("Label4"),
                      QStringLiteral("C:プロコン機種：0=") + seriesName(0) + QStringLiteral("　1=") + seriesName(1), 180,
                      4920);
    Label5 = addLabel(QStringLiteral("Label5"), QStringLiteral("D:完了テーブル： 1=正常"), 180, 5220);
    m_designed = {Label1, m_grid, Text1, Label2, Label3, Label4, Label5, Text2, Command1[7], Command1[10], Timer1};

    // The designed grid.
    SpreadGrid &g = *m_grid;
    g.setRedraw(false);
    g.setMaxRows(kRows);
    g.setText(2, 0, QStringLiteral("項目"));
    for (int r = 1; r <= kRows; ++r)
        g.setText(2, r, QString::fromUtf8(kItems[r - 1]));
    layOutBitColumns();

    // The lines group the registers: the block, the areas A, B and C, each
    // register's two rows (dotted between them) and each bit column.
    GridBorders::outline(g, 1, 1, 19, kRows);
    for (const auto &[first, last] : {std::pair{1, 8}, std::pair{9, 16}, std::pair{17, 20}})
        GridBorders::outline(g, 1, first, 19, last);
    for (int r = 1; r <= kRows; r += 2) {
        GridBorders::outline(g, 1, r, 19, r + 1);
        GridBorders::lineUnder(g, 1, 19, r, true);
    }
    for (int c = 3; c <= 18; ++c)
        GridBorders::outline(g, c, 1, c, kRows);

    // Registers and bits.
    const QString label = CommonData.GetTRegLabel();
    for (int r = 1; r <= kRows; r += 2)
        g.setText(3, r, regText(label, lDReg + (r - 1) / 2));
    for (int pair = 1; pair <= 7; ++pair)
        fillBitPair(4 * pair - 3, lDmax);
    ArrangeControls(Twips::fromPixels(kHeightPx), Twips::fromPixels(kWidthPx));
    Timer1_Timer();

    // Language: the window's own texts, then the strip and the item column.
    gLibGui().tranForm(this);
    clsINI ini;
    gLib().openLangFile(ini);
    Text1->setText(lookUp(ini, QStringLiteral("Text"), objectName() + QStringLiteral("-Text1"), Text1->text()));
    translateItemColumn(ini);

    // The modes come last: their texts win over the language file's.
    if (bSimple) {
        Label1->setText(tranText(QStringLiteral("ProConTableFormTitle")));
        Label2->setText(tranText(QStringLiteral("NormalModeAreaCaption")));
        g.setText(2, 1, tranText(QStringLiteral("RetryTriggerL")));
        g.setText(2, 3, tranText(QStringLiteral("RetryTriggerH")));
        blankRows(kAreaB);
    } else if (sVer == 0.0f || sVer >= gMinVersion) {
        // Area C serves only devices older than the extended commands.
        blankRows(kAreaC);
        Label4->setText(QStringLiteral("C:"));
    }
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5})
        l->adjustSize();
    g.setRedraw(true);
}

void frmTrigger::blankRows(int a)
{
    SpreadGrid &g = *m_grid;
    const QString empty = tranText(QStringLiteral("Empty"));
    for (int r = a; r <= a + 3; ++r) {
        g.setText(2, r, (r - a) % 2 == 0 ? empty : QString());
        for (int c = 4; c <= 19; ++c)
            g.setText(c, r, QString());
    }
    // The register addresses stay, on grey.
    g.setBlockColor(2, a, 19, a + 3, grey());
}

qint32 frmTrigger::showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                             bool bSimple, float sVer)
{
    frmTrigger view(Owner, CommonData, lDmax, lDReg, bSimple, sVer);
    view.exec();
    return 0;
}
