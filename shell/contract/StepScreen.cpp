#include "StepScreen.h"

#include "SpreadGrid.h"
#include "StepOwner.h"
#include "mdlMainLayout.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/ControlTranslation.h"
#include "library/gui/SpreadAddress.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

namespace {

using CT = ControlTranslation;

const QString kText = QStringLiteral("Text");
const QString kHeader = QStringLiteral("Header");

// A stored value cannot hold a line break (it is kept as "vbCrLf"); a
// multi-line text read back must come back as the text it was.
QString lookUpText(clsINI &ini, const QString &section, const QString &key, const QString &current)
{
    QString v = CT::lookUp(ini, section, key, current);
    v.replace(QLatin1String("vbCrLf"), QLatin1String("\n"));
    return v;
}

// Captions: buttons (command, option, check), labels that show text rather
// than a picture, frames.
bool hasCaption(const QObject *o) { return CT::hasCaption(o, CT::CaptionKinds::Controls); }

// Texts: text boxes (one line or several) and combo boxes.
bool hasText(const QObject *o)
{
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QComboBox *>(o)
        || qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QTextEdit *>(o);
}

QString textOf(const QObject *o)
{
    if (auto *e = qobject_cast<const QLineEdit *>(o))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(o))
        return c->currentText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(o))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(o))
        return t->toPlainText();
    return QString();
}

void setTextOf(QObject *o, const QString &text)
{
    if (textOf(o) == text)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(o)) {
        e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(o)) {
        // A list that cannot be edited shows only its own items.
        if (c->isEditable())
            c->setEditText(text);
        else if (const int i = c->findText(text); i >= 0)
            c->setCurrentIndex(i);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(o)) {
        p->setPlainText(text);
    } else if (auto *t = qobject_cast<QTextEdit *>(o)) {
        t->setPlainText(text);
    }
}

void translateTabs(clsINI &ini, QObject *o, const QString &key)
{
    QTabBar *bar = qobject_cast<QTabBar *>(o);
    auto *tabs = qobject_cast<QTabWidget *>(o);
    const int count = bar ? bar->count() : tabs ? tabs->count() : 0;
    for (int t = 0; t < count; ++t) {
        const QString text = bar ? bar->tabText(t) : tabs->tabText(t);
        const QString v = lookUpText(ini, CT::Caption, key + QStringLiteral("-Tab") + QString::number(t + 1), text);
        if (v == text)
            continue;
        if (bar)
            bar->setTabText(t, v);
        else
            tabs->setTabText(t, v);
    }
}

bool isTabStrip(const QObject *o) { return qobject_cast<const QTabBar *>(o) || qobject_cast<const QTabWidget *>(o); }

} // namespace

StepScreen::StepScreen(const QString &screenName, QWidget *parent) : QWidget(parent)
{
    setObjectName(screenName);
}

StepScreen::~StepScreen() = default;

// =========================================================================
// Controls
// =========================================================================

QObject *StepScreen::registerControl(QObject *ctl, const QString &name, qint32 index)
{
    if (!ctl)
        return ctl;
    ControlName::setName(ctl, name, index);
    m_designed.append(ctl);
    auto *w = qobject_cast<QWidget *>(ctl);
    if (!w)
        return ctl;
    // The table keys a control by its name and index joined as text, so two
    // controls can meet on one key; the first keeps it.
    const QString key = name + (index >= 0 ? QString::number(index) : QString());
    for (const auto &entry : std::as_const(mCtrls))
        if (entry.first == key)
            return ctl;
    mCtrls.append({key, w});
    if (name == QLatin1String("Logo") && index < 0) {
        m_logo = w;
        w->installEventFilter(this);
    }
    return ctl;
}

QList<QObject *> StepScreen::designedControls() const
{
    QList<QObject *> out;
    for (const auto &p : m_designed)
        if (p)
            out.append(p.data());
    return out;
}

QList<QWidget *> StepScreen::controls() const
{
    QList<QWidget *> out;
    for (const auto &entry : mCtrls)
        if (entry.second)
            out.append(entry.second.data());
    return out;
}

QWidget *StepScreen::control(const QString &name, qint32 index) const
{
    const QString key = name + (index >= 0 ? QString::number(index) : QString());
    for (const auto &entry : mCtrls)
        if (entry.first == key)
            return entry.second.data();
    return nullptr;
}

// =========================================================================
// Function keys
// =========================================================================

void StepScreen::setFunctionKey(qint32 fkey, QAbstractButton *b, std::function<void()> handler, KeyPolicy policy)
{
    if (fkey < 1 || fkey > 12)
        return;
    if (b || handler)
        m_keys.insert(fkey, KeyEntry{b, std::move(handler), policy});
    else
        m_keys.remove(fkey);
}

void StepScreen::chainTabOrder(const QList<QWidget *> &order)
{
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        // Qt leaves a control that takes no focus out of the chain.
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void StepScreen::mapStandardKeys(bool withBack)
{
    for (const qint32 fkey : {6, 7, 10}) {
        if (fkey == 6 && !withBack)
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(control(QStringLiteral("Command1"), fkey)))
            setFunctionKey(fkey, b);
    }
}

QAbstractButton *StepScreen::functionKeyButton(qint32 fkey) const
{
    return m_keys.value(fkey).button.data();
}

bool StepScreen::pressFunctionKey(qint32 fkey)
{
    const auto it = m_keys.constFind(fkey);
    if (it == m_keys.constEnd())
        return false;
    const KeyEntry entry = *it;
    QAbstractButton *b = entry.button.data();
    if (!b && !entry.handler)
        return false;
    // A withdrawn button (disabled, or hidden while a transfer runs) must not
    // be reachable through its key either, unless its handler decides.
    if (entry.policy == KeyPolicy::WhenEnabled && (!b || !b->isEnabled() || !b->isVisibleTo(this)))
        return false;
    // The key leaves the focus where it is, so nothing else would commit
    // what was typed before the handler reads the settings.
    commitPendingEdits();
    if (entry.handler)
        entry.handler();
    else
        b->click();
    return true;
}

QPushButton *StepScreen::addKeyButton(qint32 fkey, const QString &caption, std::function<void(qint32)> handler,
                                      KeyPolicy policy)
{
    auto *b = addControl(new QPushButton(caption, this), QStringLiteral("Command1"), fkey);
    connect(b, &QPushButton::clicked, this, [handler, fkey] { handler(fkey); });
    setFunctionKey(fkey, b, [handler, fkey] { handler(fkey); }, policy);
    return b;
}

void StepScreen::placeAboveButtonRow(QWidget *page, qint32 lHeight, qint32 lWidth)
{
    const int w = lWidth - 200;
    const int h = lHeight - 700;
    if (page && w > 0 && h > 0)
        page->setGeometry(Twips::toPixels(QRect(100, 100, w, h)));
}

// =========================================================================
// Entry fields and commit before leaving
// =========================================================================

void StepScreen::addEntryField(QLineEdit *field, std::function<void()> commit)
{
    if (!field)
        return;
    m_fields.append(EntryField{field, std::move(commit)});
    field->installEventFilter(this);
}

void StepScreen::commitPendingEdits()
{
    QWidget *focus = QApplication::focusWidget();
    for (const EntryField &f : std::as_const(m_fields)) {
        if (f.field && f.field == focus && f.field->isModified() && f.commit) {
            f.field->setModified(false);
            f.commit();
        }
    }
    for (SpreadGrid *grid : findChildren<SpreadGrid *>())
        grid->commitPendingEdit();
}

bool StepScreen::entryFieldEvent(QObject *watched, QEvent *event)
{
    for (const EntryField &f : std::as_const(m_fields)) {
        if (f.field != watched)
            continue;
        QLineEdit *field = f.field;
        switch (event->type()) {
        case QEvent::FocusIn:
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, field, [field] {
                if (field->hasFocus())
                    field->selectAll();
            });
            return false;
        case QEvent::FocusOut:
            // A screen being put away (a file opened over it) keeps what it
            // was not told to commit: the new settings win.
            if (field->isModified() && f.commit && isVisible()) {
                field->setModified(false);
                f.commit();
            }
            return false;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k != Qt::Key_Return && k != Qt::Key_Enter)
                return false;
            field->setModified(false);
            if (f.commit)
                f.commit();
            return true;
        }
        default:
            return false;
        }
    }
    return false;
}

void StepScreen::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        pressFunctionKey(k - Qt::Key_F1 + 1);
    // The key stays available to the window around the screen.
    event->ignore();
}

// =========================================================================
// Dropped files and the logo
// =========================================================================

void StepScreen::acceptFileDrops(QWidget *target)
{
    if (!target)
        return;
    QList<QWidget *> surfaces{target};
    // A scrolling control (a grid, a text box) receives drops on its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        surfaces.append(area->viewport());
    for (QWidget *w : surfaces) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
        m_dropTargets.append(w);
    }
}

QString StepScreen::droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

bool StepScreen::handOverDroppedFiles(const QList<QUrl> &urls)
{
    if (!OwnerForm || urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty())
        return false;
    OwnerForm->CheckCommand(path);
    return true;
}

bool StepScreen::handleFileDrop(QEvent *event, const std::function<void(const QString &)> &open)
{
    return handleDrop(event, &StepScreen::droppedFile, open);
}

bool StepScreen::handleDrop(QEvent *event, const std::function<QString(const QMimeData *)> &taken,
                            const std::function<void(const QString &)> &open)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *de = static_cast<QDragMoveEvent *>(event);
        if (!taken(de->mimeData()).isEmpty())
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *de = static_cast<QDropEvent *>(event);
        const QString what = taken(de->mimeData());
        if (what.isEmpty()) {
            de->ignore();
        } else {
            de->acceptProposedAction();
            if (open)
                open(what);
        }
        return true;
    }
    default:
        return false;
    }
}

bool StepScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (entryFieldEvent(watched, event))
        return true;
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && m_logo->rect().contains(me->position().toPoint()) && OwnerForm)
            OwnerForm->ShowVersion();
        return false;
    }
    for (const auto &t : std::as_const(m_dropTargets))
        if (t == watched)
            return handleFileDrop(event,
                                  [this](const QString &path) {
                                      if (OwnerForm)
                                          OwnerForm->CheckCommand(path);
                                  })
                || QWidget::eventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

// =========================================================================
// Layout
// =========================================================================

void StepScreen::layoutScreen(qint32 lHeight, qint32 lWidth)
{
    mdlMain::arrangeButtonsEx(lHeight, lWidth, controls());
}

void StepScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutScreen(Twips::fromPixels(height()), Twips::fromPixels(width()));
}

// =========================================================================
// Language
// =========================================================================

StepScreen::TranslateRules StepScreen::translateRules() const { return {}; }

void StepScreen::translateGrid(clsINI &ini, QTableWidget *grid, const TranslateRules &rules)
{
    const QString screen = objectName();
    const QString gridKey = screen + u'-' + grid->objectName();
    const QString base
        = rules.gridKeyIndex ? gridKey + u'-' + QString::number(ControlName::keyIndex(grid)) : gridKey;
    for (int c = 0; c <= SpreadAddress::maxCols(grid); ++c) {
        const QString key = base + QStringLiteral("-Col") + QString::number(c);
        SpreadAddress::setText(grid, c, 0, lookUpText(ini, kHeader, key, SpreadAddress::text(grid, c, 0)));
    }
    if (rules.gridRowLabels && grid->objectName() != QLatin1String("vaSpread3")) {
        for (int r = 0; r <= SpreadAddress::maxRows(grid); ++r) {
            const QString key = base + QStringLiteral("-Col1-Row") + QString::number(r);
            SpreadAddress::setText(grid, 1, r, lookUpText(ini, kHeader, key, SpreadAddress::text(grid, 1, r)));
        }
    }
    CT::translateFonts(ini, grid, gridKey);
    // Every row as high as the first row's text needs on one line: the
    // columns may not have their widths yet (a screen translated before it
    // is first laid out), and wrapping a label into a column a few pixels
    // wide would make every row many lines high.
    if (grid->rowCount() > 0) {
        const bool wrap = grid->wordWrap();
        grid->setWordWrap(false);
        grid->resizeRowToContents(0);
        grid->setWordWrap(wrap);
        const int h = grid->rowHeight(0);
        for (int r = 1; r < grid->rowCount(); ++r)
            grid->setRowHeight(r, h);
    }
}

void StepScreen::translate(clsINI &oIni)
{
    const TranslateRules rules = translateRules();
    const QString screen = objectName();
    CT::translateFonts(oIni, this, screen);

    const QString prefix = screen + QStringLiteral("-0");
    for (QObject *ctl : designedControls()) {
        const QString key = ControlName::controlKey(prefix, ctl);
        if (auto *grid = qobject_cast<QTableWidget *>(ctl)) {
            if (rules.gridHeaders)
                translateGrid(oIni, grid, rules);
        } else if (qobject_cast<QToolBar *>(ctl) && rules.skipToolBars) {
            // a tool bar's buttons carry their own texts
        } else if (isTabStrip(ctl) && rules.tabCaptions) {
            translateTabs(oIni, ctl, key);
        } else {
            if (hasCaption(ctl))
                CT::setCaption(ctl, lookUpText(oIni, CT::Caption, key, CT::captionOf(ctl)));
            if (hasText(ctl))
                setTextOf(ctl, lookUpText(oIni, kText, key, textOf(ctl)));
        }
        auto *w = qobject_cast<QWidget *>(ctl);
        if (!w)
            continue;
        CT::translateFonts(oIni, w, key);
        CT::lookUp(oIni, CT::FontCharSet, key, CT::DesignedCharSet);
        const QString tip = w->toolTip();
        const QString v = lookUpText(oIni, CT::ToolTip, key, tip);
        if (v != tip)
            w->setToolTip(v);
    }
}
