#include "ConfirmationScreen.h"

#include "ActivationWatch.h"
#include "ConnectionCheck.h"
#include "DesignedText.h"
#include "SerialPortList.h"
#include "SpreadGrid.h"
#include "StepCode.h"
#include "StepOwner.h"

#include "library/clsLibrary.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"
#include "model/clsCommonData.h"
#include "model/report/ReportExport.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QEvent>
#include <algorithm>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

// Save dialog: ask before replacing a file (2), plus the hide-read-only bit
// the program has always passed.
constexpr qint32 kSaveFlags = 1026;

bool isInside(const QWidget *w, const QWidget *screen) { return w && (w == screen || screen->isAncestorOf(w)); }

} // namespace

ConfirmationScreen::ConfirmationScreen(const QString &screenName, QWidget *parent) : StepScreen(screenName, parent) {}

ConfirmationScreen::~ConfirmationScreen() = default;

void ConfirmationScreen::setReportExport(std::shared_ptr<ReportExport> report)
{
    m_export = report;
    m_report = {[report] { return report->GetExtStr(); },
                [report](const QString &sFileName, QString *why) {
                    const bool ok = report->SaveEx(sFileName);
                    if (!ok && why)
                        *why = report->errorString();
                    return ok;
                }};
}

ConfirmationScreen::ReportWriter &ConfirmationScreen::reportWriter()
{
    if (!(m_report.filter && m_report.write) && m_DevData) {
        // Made once: it remembers whether the Excel report can be offered.
        setReportExport(std::make_shared<ReportExport>(*m_DevData));
    }
    return m_report;
}

// =========================================================================
// Building
// =========================================================================

void ConfirmationScreen::makeStatusControls(QWidget *panel)
{
    Label2 = addControl(new QLabel(u8("送信の前にパソコンとの接続を確認して下さい"), panel), "Label2");
    Combo1 = addControl(new QComboBox(panel), "Combo1");
    Combo1->addItems(SerialPortList::entries());
    Command2 = addControl(new QPushButton(u8("F5 接続確認"), panel), "Command2");
    connect(Command2, &QPushButton::clicked, this, &ConfirmationScreen::Command2_Click);
    setFunctionKey(5, Command2, [this] { Command2_Click(); }, KeyPolicy::EvenWhenDisabled);
    Combo1->setCurrentIndex(qMax(0, ConnectionCheck::lastPortIndex(Combo1->count(), true)));
}

void ConfirmationScreen::makeKeyRow(KeyPolicy others)
{
    const std::pair<int, const char *> keys[] = {
        {StepCode::Send, "F1 送信"}, {StepCode::Export, "F3  Export"}, {StepCode::Back, "F6  戻る"},
        {StepCode::Save, "F8  保存"}, {StepCode::Exit, "F10 終了"}};
    for (const auto &[i, caption] : keys)
        Command1[i] = addKeyButton(i, u8(caption), [this](qint32 k) { Command1_Click(k); },
                                   i == StepCode::Send ? KeyPolicy::EvenWhenDisabled : others);
    Logo = addControl(new QLabel(this), "Logo");
}

// =========================================================================
// Showing
// =========================================================================

void ConfirmationScreen::resetConnectionStatus()
{
    Label2->setText(gLib().tranStr(QStringLiteral("BeforeConnectCaption")));
    showConnected(false);
    Command1.value(StepCode::Send)->setEnabled(false);
    Command1.value(StepCode::Export)->setEnabled(true);
    Combo1->setCurrentIndex(qMax(0, ConnectionCheck::lastPortIndex(Combo1->count(), true)));
}

void ConfirmationScreen::showConnected(bool connected)
{
    if (!connected) {
        Label2->setStyleSheet(QString());
        return;
    }
    // A colour value is red + 256 green + 65536 blue.
    const quint32 c = gLib().StrToColor(QStringLiteral("vbOrange"));
    Label2->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3); font-weight: bold")
                              .arg(c & 0xFF)
                              .arg((c >> 8) & 0xFF)
                              .arg((c >> 16) & 0xFF));
    Label2->ensurePolished();
}

QString ConfirmationScreen::multiLineText(const QString &key)
{
    // tranStr gives the stored "vbCrLf" as CR LF; a button shows a line
    // break for LF alone (the CR would show as a sign of its own).
    QString s = gLib().tranStr(key);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

QWidget *ConfirmationScreen::dialogOwner()
{
    return OwnerForm && OwnerForm->ownerWindow() ? OwnerForm->ownerWindow() : window();
}

// =========================================================================
// Column widths
// =========================================================================

void ConfirmationScreen::fitColumns(SpreadGrid *grid, ColumnRule rule)
{
    QWidget *area = grid->viewport();
    if (!m_columnRules.contains(area))
        area->installEventFilter(this);
    m_columnRules.insert(area, {grid, std::move(rule)});
    applyColumnRule(grid);
}

void ConfirmationScreen::applyColumnRule(SpreadGrid *grid)
{
    const auto it = m_columnRules.constFind(grid->viewport());
    if (it == m_columnRules.constEnd())
        return;
    const ColumnRule &rule = it->second;
    int room = grid->viewport()->width();
    // The widths must not change when enough rows come for a scroll bar.
    if (!grid->verticalScrollBar()->isVisible())
        room -= grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const int narrowest = Twips::toPixels(400);
    auto shared = [&rule](int col) {
        for (const auto &s : rule.shares)
            if (s.first == col)
                return true;
        return false;
    };
    int others = 0;
    for (int c = 1; c <= grid->MaxCols(); ++c)
        if (c != rule.fill && !shared(c))
            others += grid->colWidth(c);
    const int left = room - others;
    if (rule.fill > 0)
        grid->setColWidth(rule.fill, qMax(narrowest, left));
    for (const auto &[col, share] : rule.shares)
        grid->setColWidth(col, qMax(narrowest, int(left * share)));
}

void ConfirmationScreen::setReadingOrder(const QList<QWidget *> &page, const QList<QWidget *> &besideCheck)
{
    QList<QWidget *> chain = page;
    chain << Combo1 << Command2 << besideCheck;
    QList<QPushButton *> keys = Command1.values();
    std::stable_sort(keys.begin(), keys.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *k : keys)
        chain << k;
    for (QWidget *w : chain)
        if (auto *grid = qobject_cast<SpreadGrid *>(w))
            grid->setTabKeyNavigation(false);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void ConfirmationScreen::relayout() { layoutScreen(Twips::fromPixels(height()), Twips::fromPixels(width())); }

bool ConfirmationScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        if (const auto it = m_columnRules.constFind(watched); it != m_columnRules.constEnd())
            applyColumnRule(it->first);
    return StepScreen::eventFilter(watched, event);
}

// =========================================================================
// Focus
// =========================================================================

ConfirmationScreen::FocusKeeper::FocusKeeper(ConfirmationScreen *screen)
    : m_screen(screen), m_watch(std::make_unique<ActivationWatch>())
{
    QWidget *f = QApplication::focusWidget();
    if (isInside(f, screen))
        m_had = f;
}

ConfirmationScreen::FocusKeeper::~FocusKeeper()
{
    // Without a desktop (the offscreen platform) there is no other program
    // to go to, and that platform may drop the keys on its own some time
    // after a window that never took them closed.
    const bool alone = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (m_screen)
        m_screen->returnFocus(m_had, alone || m_watch->active());
}

void ConfirmationScreen::returnFocus(QWidget *had, bool activate)
{
    // A hidden screen (the step changed meanwhile) leaves the focus to the
    // screen that is shown.
    if (!isVisible())
        return;
    // A window shown meanwhile (the progress window) may have taken the
    // activation with it when it closed.
    if (activate && !window()->isActiveWindow())
        window()->activateWindow();
    QWidget *now = window()->focusWidget();
    if (isInside(now, this) && now->isEnabled() && now->isVisible() && QApplication::focusWidget() == now)
        return;
    QWidget *target = had && had->isVisible() && had->isEnabled() ? had : focusHome();
    if (!target || !target->isVisible() || !target->isEnabled())
        target = this;
    if (target == this && focusPolicy() == Qt::NoFocus)
        setFocusPolicy(Qt::StrongFocus);
    target->setFocus(Qt::OtherFocusReason);
}

void ConfirmationScreen::runDetails()
{
    const FocusKeeper keep(this);
    showDetails();
}

// =========================================================================
// Commands
// =========================================================================

void ConfirmationScreen::Command1_Click(int index)
{
    const FocusKeeper keep(this);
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

void ConfirmationScreen::sendCommand()
{
    // The question comes first: a send pressed before the connection check
    // still tells of an overlap.
    if (!overlapAllows(StepCode::Send) || !Command1.value(StepCode::Send)->isEnabled())
        return;
    emit ToNextPage(StepCode::Send);
}

void ConfirmationScreen::saveCommand()
{
    if (!m_DevData || !overlapAllows(StepCode::Save))
        return;
    const QString pattern = settingFilePattern();
    const QString filter
        = gLib().tranStr(QStringLiteral("KV4SettingFile(%1)").arg(pattern)) + QChar(0) + pattern;
    const QString name = gLibGui().showFileSave(dialogOwner(), gLib().tranStr(QStringLiteral("SaveAs")), QString(),
                                                filter, m_DevData->GetLastFolder(), kSaveFlags, pattern.mid(1));
    // The user must not leave believing the file is there.
    if (!name.isEmpty() && !m_DevData->save(name))
        tellFailure(m_DevData->errorString());
    emit ToNextPage(StepCode::Save);
}

void ConfirmationScreen::exportCommand()
{
    if (m_DevData && overlapAllows(StepCode::Export)) {
        ReportWriter &report = reportWriter();
        const QString name
            = gLibGui().showFileSave(dialogOwner(), gLib().tranStr(QStringLiteral("SaveAs")), QString(),
                                     report.filter(), m_DevData->GetLastExportFolder(), kSaveFlags,
                                     QStringLiteral(".csv"));
        QString why;
        if (!name.isEmpty() && !report.write(name, &why))
            tellFailure(why);
    }
    emit ToNextPage(StepCode::Export);
}

void ConfirmationScreen::tellFailure(const QString &why)
{
    gLibGui().showMessage(why, MessageStyle::OkExclamation, QString(), QString(), 0, dialogOwner());
}

void ConfirmationScreen::Command2_Click()
{
    if (!m_DevData || !mComm)
        return;
    const FocusKeeper keep(this);
    const ConnectionCheck::Result r = ConnectionCheck::run(*Combo1, *m_DevData, *mComm);
    if (r.accepted) {
        Label2->setText(gLib().tranStr(QStringLiteral("ConnectCompleted")));
        showConnected(true);
        Command1.value(StepCode::Send)->setEnabled(true);
    } else if (!r.portError.isEmpty()) {
        // A port that does not open says so; send stays off.
        Label2->setText(r.portError);
    }
}
