#include "frmWriteTrigger.h"

#include "GridBorders.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"
#include "model/clsCommonData.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr qint32 kMaxDevices = clsCommonData::kMaxDevice;
constexpr int kReservedRows = 2;

} // namespace

frmWriteTrigger::frmWriteTrigger(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg)
    : RegisterMapView(Owner, QStringLiteral("frmWriteTrigger"), QStringLiteral("参照"), QStringLiteral("sprTrigger"), 4,
                      {10}, QString())
{
    m_gridToButtons = true;
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("ライトトリガ一覧"), 120, 120, 15.75, true);
    m_designed = {Label1, m_grid, Command1[10], Timer1};

    SpreadGrid &g = *m_grid;
    g.setRedraw(false);
    g.setText(2, 0, QStringLiteral("機器"));
    g.setText(3, 0, QStringLiteral("項目"));
    g.setText(4, 0, QStringLiteral("内容"));
    setColChars({{1, 7}, {2, 7}, {3, 12}});
    // The content column takes the rest of the width.
    g.horizontalHeader()->setStretchLastSection(true);

    const qint32 devices = qBound<qint32>(0, lDmax, kMaxDevices);
    g.setMaxRows(kRowsPerDevice * devices + kReservedRows);
    const QString label = CommonData.GetTRegLabel();
    const QString empty = tranText(QStringLiteral("Empty"));
    const QString reserved = tranText(QStringLiteral("ReserveReg"));
    g.setText(1, 1, regText(label, lDReg));
    g.setText(2, 1, empty);
    g.setText(3, 1, empty);
    g.setText(4, 1, reserved);
    g.setText(1, 2, regText(label, lDReg + 1));
    g.setText(3, 2, empty);
    g.setText(4, 2, reserved);
    g.setBlockColor(1, 1, 4, kReservedRows, namedColor(QStringLiteral("vbGrayText")));

    // Lines around each register's two rows in the name and content
    // columns, around the two item groups and around each device's block.
    for (int i = 0; i < kRegsPerDevice * devices; ++i) {
        const int r = kReservedRows + 1 + 2 * i;
        GridBorders::outline(g, 1, r, 1, r + 1);
        GridBorders::outline(g, 4, r, 4, r + 1);
    }
    for (int n = 1; n <= devices; ++n) {
        const int r0 = kRowsPerDevice * (n - 1) + kReservedRows + 1;
        GridBorders::outline(g, 3, r0, 3, r0 + 3);
        GridBorders::outline(g, 3, r0 + 4, 3, r0 + 9);
        GridBorders::outline(g, 1, r0, 4, r0 + 9);
    }

    // Each register on the first of its two rows.
    for (int i = 1; i <= kRegsPerDevice * devices; ++i)
        g.setText(1, 2 * (i - 1) + 3, regText(label, lDReg + kReservedRows + i - 1));

    const QString device = tranText(QStringLiteral("Device"));
    const QString trigger = tranText(QStringLiteral("WriteTrigger"));
    const QString operation = tranText(QStringLiteral("Operattion"));
    const QString setting = tranText(QStringLiteral("Setting"));
    QStringList contents;
    for (int k = 1; k <= kRowsPerDevice; ++k)
        contents << tranText(QStringLiteral("WriteTriggerList") + QString::number(k));
    for (int n = 1; n <= devices; ++n) {
        const int r0 = kRowsPerDevice * (n - 1) + kReservedRows + 1;
        g.setText(2, r0, device + QString::number(n));
        g.setText(3, r0, trigger);
        g.setText(3, r0 + 1, operation);
        g.setText(3, r0 + 4, trigger);
        g.setText(3, r0 + 5, setting);
        for (int k = 1; k <= kRowsPerDevice; ++k)
            g.setText(4, r0 + k - 1, contents[k - 1]);
    }

    ArrangeControls(Twips::fromPixels(kHeightPx), Twips::fromPixels(kWidthPx));
    Timer1_Timer();
    gLibGui().tranForm(this);
    clsINI ini;
    gLib().openLangFile(ini);
    translateItemColumn(ini);
    Label1->adjustSize();
    g.setRedraw(true);
}

qint32 frmWriteTrigger::showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg)
{
    frmWriteTrigger view(Owner, CommonData, lDmax, lDReg);
    view.exec();
    return 0;
}
