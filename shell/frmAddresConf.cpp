#include "frmAddresConf.h"

#include "GridBorders.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/clsLibraryGui.h"
#include "model/clsCommonData.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>

frmAddresConf::frmAddresConf(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                             bool bCompCode)
    : RegisterMapView(Owner, QStringLiteral("frmAddresConf"), QStringLiteral("確認"), QStringLiteral("sprTrigger"), 19,
                      {10}, QString())
{
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("完了コード一覧"), 120, 120, 15.75, true);
    Text1 = addHeaderStrip();
    Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("A:完了コード"), 180, 2400);
    m_designed = {Label1, m_grid, Text1, Label2, Command1[10], Timer1};

    SpreadGrid &g = *m_grid;
    g.setMaxRows(4);
    g.resize(g.width(), Twips::toPixels(1700));
    g.setText(1, 0, QStringLiteral("ｺｰﾄﾞ"));
    g.setText(2, 0, QStringLiteral("項目"));
    g.setText(2, 1, QStringLiteral("機器01～15"));
    g.setText(2, 2, QStringLiteral("(1:完了)"));
    g.setText(2, 3, QStringLiteral("機器16～31"));
    g.setText(2, 4, QStringLiteral("(1:完了)"));
    layOutBitColumns();

    GridBorders::outline(g, 1, 1, 19, 4);
    GridBorders::outline(g, 2, 1, 19, 2);
    GridBorders::outline(g, 2, 3, 19, 4);
    for (int c = 3; c <= 18; ++c)
        GridBorders::outline(g, c, 1, c, 5);
    GridBorders::lineUnder(g, 4, 19, 1, true);
    GridBorders::lineUnder(g, 4, 19, 3, true);

    const QString label = CommonData.GetTRegLabel();
    g.setText(3, 1, regText(label, lDReg));
    g.setText(3, 3, regText(label, lDReg + 1));
    fillBitPair(1, lDmax);

    ArrangeControls(Twips::fromPixels(kHeightPx), Twips::fromPixels(kWidthPx));
    Timer1_Timer();
    gLibGui().tranForm(this);
    if (!bCompCode) {
        Label1->setText(tranText(QStringLiteral("ReadTriggerList")));
        Label2->setText(tranText(QStringLiteral("ReadTriggerListCaption")));
    }
    clsINI ini;
    gLib().openLangFile(ini);
    Text1->setText(lookUp(ini, QStringLiteral("Text"), objectName() + QStringLiteral("-Text1"), Text1->text()));
    translateItemColumn(ini);
    Label1->adjustSize();
    Label2->adjustSize();

    // However the view goes, the owner's window comes back.
    connect(this, &QDialog::finished, this, &frmAddresConf::releaseOwner);
}

frmAddresConf::~frmAddresConf() { releaseOwner(); }

void frmAddresConf::releaseOwner()
{
    if (m_disabled)
        m_disabled->setEnabled(true);
    m_disabled = nullptr;
}

qint32 frmAddresConf::showModal(StepOwner *Owner, const clsCommonData &CommonData, qint32 lDmax, qint32 lDReg,
                                bool bCompCode)
{
    auto *v = new frmAddresConf(Owner, CommonData, lDmax, lDReg, bCompCode);
    v->setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *w = v->m_ownerWindow) {
        w->setEnabled(false);
        v->m_disabled = w;
        // Disabling a window disables the windows it owns as well; this
        // one must stay usable, or it could never be closed.
        v->setEnabled(true);
    }
    v->show();
    return 0;
}
