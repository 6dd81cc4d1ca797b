#include "frmTable.h"

#include "GridBorders.h"
#include "library/gui/clsLibraryGui.h"
#include "model/clsCommonData.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The item keys of a device's rows.
const char *const kSimpleItems[] = {"ProConPatternNo", "ProConPatternCount", "ProConPatternAddress"};
const char *const kNormalItems[] = {"ReferrenceNo", "PatternNo.", "DataCount",
                                    "PatternCount", "DataAreaAdress", "PatternTableAddress"};

constexpr qint32 kWriteTable = 20;
constexpr qint32 kReadTable = 120;
constexpr qint32 kMaxDevices = clsCommonData::kMaxDevice;

} // namespace

frmTable::frmTable(StepOwner *Owner, const clsCommonData &CommonData, bool bReadTable, qint32 lDeviceCount,
                   qint32 lDTrigger, bool bSimple)
    : RegisterMapView(Owner, QStringLiteral("frmTable"), QStringLiteral("参照"), QStringLiteral("sprTable"), 4,
                      {10, 6}, QStringLiteral("2/2"))
{
    Q_UNUSED(bReadTable);
    m_simple = bSimple;
    m_gridToButtons = true;
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("書込読出テーブル一覧"), 120, 120, 15.75, true);
    m_designed = {Label1, m_grid, Text2, Command1[10], Command1[6]};

    SpreadGrid &g = *m_grid;
    g.setRedraw(false);
    g.setText(1, 0, QStringLiteral("機器"));
    g.setText(2, 0, QStringLiteral("項目"));
    g.setText(3, 0, QStringLiteral("書込テーブルレジスタ一覧"));
    g.setText(4, 0, QStringLiteral("読出テーブルレジスタ一覧"));
    // Column 1 keeps the grid's default width of 8.43 characters.
    setColChars({{1, 8.43}, {2, 26.12}, {3, 19.75}, {4, 19.5}});

    const int k = rowsPerDevice(bSimple);
    const qint32 devices = qBound<qint32>(0, lDeviceCount, kMaxDevices);
    g.setMaxRows(devices * k);
    QStringList items;
    for (int i = 0; i < k; ++i)
        items << tranText(QString::fromLatin1(bSimple ? kSimpleItems[i] : kNormalItems[i]));
    for (int d = 1; d <= devices; ++d) {
        const int s = (d - 1) * k + 1;
        GridBorders::outline(g, 1, s, 4, s + k - 1);
        g.setText(1, s, QString::number(d));
        for (int i = 0; i < k; ++i)
            g.setText(2, s + i, items[i]);
    }
    // In Normal mode a register word serves two item rows and stands on
    // the first of them.
    const QString label = CommonData.GetTRegLabel();
    for (int r = 1; r <= devices * k; ++r) {
        GridBorders::outline(g, 2, r, bSimple ? 4 : 2, r);
        if (!bSimple && r % 2 == 1)
            GridBorders::outline(g, 3, r, 4, r + 1);
        if (!bSimple && r % 2 == 0)
            continue;
        const qint32 word = bSimple ? r - 1 : (r - 1) / 2;
        g.setText(3, r, regText(label, lDTrigger + kWriteTable + word));
        g.setText(4, r, regText(label, lDTrigger + kReadTable + word));
    }
    // The write column stands apart from the read column.
    GridBorders::outline(g, 3, 1, 3, devices * k);

    ArrangeControls(Twips::fromPixels(kHeightPx), Twips::fromPixels(kWidthPx));
    Timer1_Timer();
    gLibGui().tranForm(this);
    if (bSimple)
        Label1->setText(tranText(QStringLiteral("ProConTableFormTitle")));
    Label1->adjustSize();
    g.setRedraw(true);
}

void frmTable::showModal(StepOwner *Owner, const clsCommonData &CommonData, bool bReadTable, qint32 lDeviceCount,
                         qint32 lDTrigger, bool bSimple)
{
    frmTable view(Owner, CommonData, bReadTable, lDeviceCount, lDTrigger, bSimple);
    view.exec();
}
