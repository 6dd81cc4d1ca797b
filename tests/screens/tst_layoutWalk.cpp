// Every screen and window of the program, in Japanese and in English with
// the shipped language files: each visible label, button, option, check
// box, tab, grid header and grid cell shows its whole text, and no field,
// list or button is squeezed below the height its style needs. The text is
// measured with the control's own font against what of its contents
// rectangle is on screen (cut by every window and panel above it), word
// wrap counted. And on every step screen and dialog Tab reaches each
// control a user can change, in reading order.
//
// One row per screen or window and language, so one can be run alone:
//   qt_screens_tst_layoutWalk everyTextShowsWhole:uscStep3-en
// A failure names the control, the screen and the language.
// TARNIX_LAYOUT_SHOTS=<folder> keeps a picture of each, named after its row.
#include "screens/wizard/MainWindowRun.h"
#include "screens/wizard/WizardFixture.h"

#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "model/DeviceMode.h"
#include "screens/simple/uscStep2S.h"
#include "screens/simple/uscStep4S.h"
#include "screens/simple/uscStepSimple.h"
#include "screens/transfer/uscRecv.h"
#include "screens/transfer/uscSend.h"
#include "screens/wizard/frmCopy.h"
#include "screens/wizard/uscModeSelect.h"
#include "screens/wizard/uscStep1.h"
#include "screens/wizard/uscStep2.h"
#include "screens/wizard/uscStep3.h"
#include "screens/wizard/uscStep4.h"
#include "shell/contract/StepScreen.h"
#include "shell/frmAddresConf.h"
#include "shell/frmMain.h"
#include "shell/frmProgress.h"
#include "shell/frmSplash.h"
#include "shell/frmTable.h"
#include "shell/frmTrigger.h"
#include "shell/frmVersion.h"
#include "shell/frmWriteTrigger.h"
#include "shell/mdlMain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace wizardtest;

namespace {

// Rounding of text metrics against whole pixels.
constexpr int kSlack = 1;

// What of widget w's rectangle is on screen: cut by each widget above it up
// to its window. In w's own coordinates.
QRect shownPart(const QWidget *w)
{
    QRect r = w->rect();
    for (const QWidget *a = w->parentWidget(); a; a = a->parentWidget()) {
        r &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
        if (a->isWindow())
            break;
    }
    return r;
}

QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const int i = ControlName::index(w); i >= 0)
        name += u'(' + QString::number(i) + u')';
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const StepScreen *>(p))
            return p->objectName() + u'.' + name;
    return name;
}

QString sizeText(const QSize &s) { return QString::number(s.width()) + u'x' + QString::number(s.height()); }

// "name: "text" needs WxH, shows WxH" when the text does not fit.
QString misfit(const QWidget *w, const QString &text, const QSize &need, const QRect &room)
{
    if (need.width() <= room.width() + kSlack && need.height() <= room.height() + kSlack)
        return QString();
    return nameOf(w) + QStringLiteral(": \"") + QString(text).replace(u'\n', u'|') + QStringLiteral("\" needs ")
           + sizeText(need) + QStringLiteral(", shows ") + sizeText(room.isValid() ? room.size() : QSize(0, 0));
}

QSize labelNeeds(const QLabel *l, const QRect &inside)
{
    const QString text = l->text();
    const bool rich = l->textFormat() == Qt::RichText
                      || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(l->font());
        doc.setHtml(text);
        if (l->wordWrap())
            doc.setTextWidth(inside.width());
        return QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    }
    const QFontMetrics fm(l->font());
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return fm.boundingRect(QRect(0, 0, l->wordWrap() ? inside.width() : 100000, 100000), flags, text).size();
}

QStringList labelMisfits(const QLabel *l)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return {};
    const int m = l->margin();
    const QRect inside = l->contentsRect().adjusted(m, m, -m, -m);
    const QString bad = misfit(l, l->text(), labelNeeds(l, inside), inside & shownPart(l));
    return bad.isEmpty() ? QStringList() : QStringList{bad};
}

QStringList buttonMisfits(const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QRect inside;
    if (qobject_cast<const QRadioButton *>(b))
        inside = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    else if (qobject_cast<const QCheckBox *>(b))
        inside = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    else if (qobject_cast<const QPushButton *>(b))
        inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    else
        inside = b->rect().adjusted(3, 3, -3, -3);
    QSize need = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull())
        need.rwidth() += b->iconSize().width() + 4;
    const QString bad = misfit(b, b->text(), need, inside & shownPart(b));
    return bad.isEmpty() ? QStringList() : QStringList{bad};
}

QStringList tabMisfits(const QTabBar *bar)
{
    QStringList out;
    const QFontMetrics fm(bar->font());
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    const QRect shown = shownPart(bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = bar->tabText(i);
        QSize need = fm.size(Qt::TextShowMnemonic, text);
        need.rwidth() += space;
        // A tab strip wider than its room scrolls: a tab must hold its
        // text, and the strip must show the tabs' whole height.
        QRect room = bar->tabRect(i);
        room.setHeight(qMin(room.height(), shown.height()));
        const QString bad = misfit(bar, text, need, room);
        if (!bad.isEmpty())
            out << bad + QStringLiteral(" (tab ") + QString::number(i + 1) + u')';
    }
    return out;
}

QStringList headerMisfits(const QHeaderView *h)
{
    QStringList out;
    if (!h->model())
        return out;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const QRect shown = shownPart(h);
    for (int s = 0; s < h->count(); ++s) {
        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
            continue;
        const QString text = h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        QFont font = h->font();
        if (const QVariant f = h->model()->headerData(s, h->orientation(), Qt::FontRole); f.canConvert<QFont>())
            font = f.value<QFont>();
        QSize need = QFontMetrics(font).size(0, text);
        need += QSize(2 * margin, 0);
        // A section may lie outside the grid's view (it scrolls there); its
        // own size and the header's depth are what must hold the text.
        const QRect room = h->orientation() == Qt::Horizontal
                               ? QRect(0, 0, h->sectionSize(s), qMin(h->height(), shown.height()))
                               : QRect(0, 0, qMin(h->width(), shown.width()), h->sectionSize(s));
        const QString bad = misfit(h, text, need, room);
        if (!bad.isEmpty())
            out << bad + QStringLiteral(" (section ") + QString::number(s) + u')';
    }
    return out;
}

// The cells of a grid: each holds its text in its column's width and its
// row's height (rows and columns the grid scrolls to count as well).
QStringList cellMisfits(const QTableView *t)
{
    QStringList out;
    const QAbstractItemModel *m = t->model();
    if (!m)
        return out;
    const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (int r = 0; r < m->rowCount(); ++r) {
        if (t->isRowHidden(r) || t->rowHeight(r) <= 0)
            continue;
        // A row many lines high for texts of one line pushes the rows
        // after it out of a grid that has room for them all.
        int line = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            if (t->isColumnHidden(c) || i.data(Qt::DisplayRole).toString().trimmed().isEmpty())
                continue;
            QFont font = t->font();
            if (const QVariant f = i.data(Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            line = qMax(line, QFontMetrics(font).height());
        }
        if (line > 0 && t->rowHeight(r) > 3 * line) {
            out << nameOf(t) + QStringLiteral(": row ") + QString::number(r + 1) + QStringLiteral(" is ")
                       + QString::number(t->rowHeight(r)) + QStringLiteral(" high for texts of one line (")
                       + QString::number(line) + u')';
            continue;
        }
        for (int c = 0; c < m->columnCount(); ++c) {
            if (t->isColumnHidden(c) || t->columnWidth(c) <= 0 || t->columnSpan(r, c) != 1)
                continue;
            const QModelIndex i = m->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            QFont font = t->font();
            if (const QVariant f = i.data(Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            const QSize need = QFontMetrics(font).size(0, text) + QSize(margin, 0);
            const QString bad = misfit(t, text, need, QRect(0, 0, t->columnWidth(c), t->rowHeight(r)));
            if (!bad.isEmpty())
                out << bad + QStringLiteral(" (cell ") + QString::number(c + 1) + u',' + QString::number(r + 1) + u')';
        }
    }
    return out;
}

QStringList groupMisfits(const QGroupBox *g)
{
    if (g->title().isEmpty())
        return {};
    QSize need = QFontMetrics(g->font()).size(Qt::TextShowMnemonic, g->title());
    need.rwidth() += 16;
    const QString bad = misfit(g, g->title(), need, shownPart(g));
    return bad.isEmpty() ? QStringList() : QStringList{bad};
}

// A control squeezed below the height its own style needs (its frame,
// indicator or text then shows in part), or a field too narrow for what it
// holds.
QStringList squeezed(const QWidget *w)
{
    QStringList out;
    const QRect shown = shownPart(w);
    const int need = w->minimumSizeHint().height();
    if (shown.height() + kSlack < need)
        out << nameOf(w) + QStringLiteral(" is cut: needs height ") + QString::number(need) + QStringLiteral(", shows ")
                   + QString::number(qMax(0, shown.height()));
    if (auto *e = qobject_cast<const QLineEdit *>(w); e && !e->text().isEmpty()) {
        // The field's text area: its frame and the text margins off.
        const QRect area = e->contentsRect().adjusted(2, 0, -2, 0) & shown;
        const QString bad = misfit(e, e->text(), QSize(QFontMetrics(e->font()).horizontalAdvance(e->text()), 0), area);
        if (!bad.isEmpty())
            out << bad;
    }
    return out;
}

// A control a user reads or works: one that must not lie under another.
bool isLeafControl(const QWidget *w)
{
    if (qobject_cast<const QTabBar *>(w->parentWidget()) || qobject_cast<const QAbstractScrollArea *>(w->parentWidget())
        || qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<const QComboBox *>(w->parentWidget()))
        return false;
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w);
}

// Controls of window top that lie on one another (a picture over a grid's
// corner, a button over a field).
QStringList overlapsIn(QWidget *top)
{
    QList<QPair<QWidget *, QRect>> shown;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || w->window() != top || !isLeafControl(w))
            continue;
        QRect part = shownPart(w);
        // A label's text is what must stay clear, not the whole box.
        if (auto *l = qobject_cast<const QLabel *>(w); l && l->pixmap().isNull()) {
            const int m = l->margin();
            const QRect inside = l->contentsRect().adjusted(m, m, -m, -m);
            part &= QStyle::alignedRect(l->layoutDirection(), l->alignment(), labelNeeds(l, inside), inside);
        }
        if (part.isEmpty())
            continue;
        shown.append({w, QRect(w->mapTo(top, part.topLeft()), part.size())});
    }
    // A control drawn on purpose over another: wholly on a picture (the
    // splash caption, the mode pictures behind their options), or wholly
    // on a grid's column heads (a strip that spans several heads).
    const auto drawnOn = [top](const QRect &ri, const QWidget *outer, const QRect &ro) {
        if (auto *l = qobject_cast<const QLabel *>(outer); l && !l->pixmap().isNull())
            return ro.contains(ri);
        if (auto *t = qobject_cast<const QTableView *>(outer); t && t->horizontalHeader()->isVisible()) {
            const QHeaderView *h = t->horizontalHeader();
            return QRect(h->mapTo(top, QPoint(0, 0)), h->size()).contains(ri);
        }
        return false;
    };
    QStringList out;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            const auto &[a, ra] = shown.at(i);
            const auto &[b, rb] = shown.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || drawnOn(ra, b, rb) || drawnOn(rb, a, ra))
                continue;
            const QRect both = ra & rb;
            if (both.width() > kSlack && both.height() > kSlack)
                out << nameOf(a) + QStringLiteral(" and ") + nameOf(b) + QStringLiteral(" overlap by ")
                           + sizeText(both.size());
        }
    return out;
}

// Every text of window top (and the controls in it) that does not show whole.
QStringList misfitsIn(QWidget *top)
{
    QStringList out = overlapsIn(top);
    QList<QWidget *> all = top->findChildren<QWidget *>();
    all.prepend(top);
    for (QWidget *w : std::as_const(all)) {
        if (w != top && (!w->isVisibleTo(top) || w->window() != top))
            continue;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QComboBox *>(w))
            out << squeezed(w);
        if (auto *l = qobject_cast<QLabel *>(w))
            out << labelMisfits(l);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << buttonMisfits(b);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            out << tabMisfits(t);
        else if (auto *v = qobject_cast<QTableView *>(w))
            out << cellMisfits(v);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            out << headerMisfits(h);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << groupMisfits(g);
    }
    return out;
}

// The controls of screen a user can change or press from the keyboard:
// fields, lists, options, check boxes, buttons, grids and tab strips that
// are shown and enabled.
QList<QWidget *> userControls(QWidget *screen)
{
    QList<QWidget *> out;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(screen->window()) || !w->isEnabled())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w); e && (e->isReadOnly() || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            continue;
        // A tab strip that takes no focus is switched from its page (the
        // Simple R/W list: Ctrl+PageUp/PageDown in the grid).
        if (qobject_cast<QTabBar *>(w) && w->focusPolicy() == Qt::NoFocus)
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QTableView *>(w) || qobject_cast<QTabBar *>(w))
            out << w;
    }
    // Scroll buttons of a tab strip and a grid's corner button are the
    // strip's and the grid's own.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](QWidget *w) {
                                 return qobject_cast<QTabBar *>(w->parentWidget())
                                        || qobject_cast<QTableView *>(w->parentWidget());
                             }),
              out.end());
    return out;
}

// The controls Tab visits from the screen's first one, in order, once
// round (at most limit presses).
QList<QWidget *> tabRound(QWidget *screen, int limit = 80)
{
    QList<QWidget *> seen;
    QWidget *start = QApplication::focusWidget();
    if (start && screen->isAncestorOf(start))
        seen << start;
    for (int i = 0; i < limit; ++i) {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f ? f : screen->window(), Qt::Key_Tab);
        f = QApplication::focusWidget();
        if (!f || seen.contains(f))
            break;
        if (screen->isAncestorOf(f))
            seen << f;
    }
    return seen;
}

// What is wrong with Tab on screen (a step screen or a window): controls
// it never reaches, and steps that go back up the page. Starts where the
// screen puts the keys when it is shown.
QStringList tabProblems(QWidget *screen)
{
    QStringList out;
    QWidget *first = screen->focusWidget();
    if (!first || !first->isVisible())
        first = screen;
    first->setFocus(Qt::OtherFocusReason);
    QTest::qWait(10);
    first = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
    QList<QWidget *> order = tabRound(screen);
    QStringList missing;
    for (QWidget *w : userControls(screen)) {
        if (order.contains(w) || w == first)
            continue;
        // Options of one group are one stop: Tab reaches the chosen one
        // and the arrows the others.
        auto *option = qobject_cast<QRadioButton *>(w);
        const bool groupReached = option && std::any_of(order.begin(), order.end(), [option](QWidget *o) {
            auto *r = qobject_cast<QRadioButton *>(o);
            return r && (option->group() ? r->group() == option->group() : r->parentWidget() == option->parentWidget());
        });
        if (!groupReached)
            missing << nameOf(w);
    }
    QStringList visited;
    for (QWidget *w : order)
        visited << nameOf(w);
    if (!missing.isEmpty())
        out << QStringLiteral("Tab never reaches: ") + missing.join(u' ') + QStringLiteral("; from ") + nameOf(first)
                   + QStringLiteral(" it visits: ") + visited.join(u' ');
    // A tab strip's scroll buttons belong to the strip.
    order.removeIf([](QWidget *w) { return qobject_cast<QTabBar *>(w->parentWidget()) != nullptr; });
    QStringList back;
    for (int i = 1; i < order.size(); ++i) {
        const QRect a(order[i - 1]->mapTo(screen, QPoint(0, 0)), order[i - 1]->size());
        const QRect b(order[i]->mapTo(screen, QPoint(0, 0)), order[i]->size());
        const bool down = b.top() >= a.top() - 2 || b.center().y() > a.top();
        const bool nextColumn = b.left() >= a.right() - 2;
        // From the key row at the bottom, Tab starts again at the top.
        const bool fromKeyRow = order[i - 1]->objectName() == QLatin1String("Command1");
        if (!down && !nextColumn && !fromKeyRow)
            back << nameOf(order[i - 1]) + QStringLiteral(" -> ") + nameOf(order[i]);
    }
    if (!back.isEmpty())
        out << QStringLiteral("Tab goes back up: ") + back.join(QStringLiteral(", "));
    return out;
}

// A window the walk opens: how, and what the row is called.
struct Window {
    const char *name;
    std::function<void(frmMain &)> open;
};

QString shippedLang() { return sourceDir() + QStringLiteral("/data/Lang/"); }

void keepPicture(QWidget *w)
{
    const QString dir = qEnvironmentVariable("TARNIX_LAYOUT_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
}

} // namespace

class tst_layoutWalk : public QObject
{
    Q_OBJECT

    Env env;
    std::unique_ptr<frmMain> main;
    QString started;  // the language file the window was started with

    // The window started in lang, kept for the rows after in that language.
    bool startIn(const QString &lang)
    {
        if (main && started == lang)
            return true;
        if (main && !stopMainWindow(main))
            return false;
        env.tearDown();
        if (!env.setUp())
            return false;
        gDummyMode = true;
        gDummyDelay = 1;
        const QString folder = mdlMain::getLangFolder() + u'/';
        QDir().mkpath(folder);
        for (const char *f : {"JP.TXT", "en.txt"})
            if (!QFile::copy(shippedLang() + QLatin1String(f), folder + QLatin1String(f)))
                return false;
        gLib().saveINIParam(QStringLiteral("SYSTEM"), QStringLiteral("LangFileName"), lang);
        started = lang;
        return startMainWindow(main);
    }

    // Shows the screen of slot as the main window shows it, without
    // starting its transfer: settings in the slot's mode, 31 instruments.
    void showSlot(qint32 slot)
    {
        clsCommonData &d = main->m_DevData;
        d.setDeviceMode(slot / 10);
        d.ClearData();
        d.setDeviceCount(QStringLiteral("31"));
        StepScreen *screen = main->stepScreen(slot);
        for (qint32 i = 0; i < frmMain::kSlotCount; ++i)
            if (StepScreen *s = main->stepScreen(i))
                s->hide();
        if (slot % 10 == 4 || slot % 10 == 5)
            screen->setScrRWMode(slot == 15 ? 1 : 0);
        screen->show();
        screen->raise();
        QTest::qWait(30);
    }

    // A new screen of the kind the step table puts in slot.
    static StepScreen *makeScreen(qint32 slot)
    {
        switch (slot % 10) {
        case 0: return new uscStep1;
        case 1: return new uscModeSelect;
        case 2: return slot == 12 ? static_cast<StepScreen *>(new uscStep2S) : new uscStep2;
        case 3: return new uscStep3;
        case 4: return slot == 14 ? static_cast<StepScreen *>(new uscStepSimple) : new uscStep4;
        case 5: return slot == 15 ? static_cast<StepScreen *>(new uscStepSimple) : new uscSend;
        case 6: return new uscStep4S;
        case 8: return new uscRecv;
        default: return nullptr;
        }
    }

    static QList<QPair<QString, qint32>> steps()
    {
        // The step table's screens, each once, in the mode it differs in.
        return {{"uscStep1", 0},       {"uscModeSelect", 1}, {"uscStep2", 2},   {"uscStep2-Compatible", 22},
                {"uscStep3", 3},       {"uscStep3-Simple", 13}, {"uscStep4", 4}, {"uscStep4-Compatible", 24},
                {"uscSend", 5},        {"uscRecv", 8},       {"uscStep2S", 12}, {"uscStepSimple-write", 14},
                {"uscStepSimple-read", 15}, {"uscStep4S", 16}};
    }

    static QList<Window> windows()
    {
        return {
            {"frmVersion", [](frmMain &m) { m.ShowVersion(); }},
            {"frmTrigger", [](frmMain &m) { m.m_DevData.setDeviceMode(0); m.ShowTrigger(false); }},
            {"frmTrigger-Simple", [](frmMain &m) { m.m_DevData.setDeviceMode(1); m.ShowTrigger(true); }},
            {"frmTable", [](frmMain &m) { m.m_DevData.setDeviceMode(0); m.ShowTable(false); }},
            {"frmTable-Simple", [](frmMain &m) { m.m_DevData.setDeviceMode(1); m.ShowTable(true); }},
            {"frmWriteTrigger",
             [](frmMain &m) { frmWriteTrigger::showModal(&m, m.m_DevData, 31, m.m_DevData.mlWriteTrigAdr); }},
            {"frmAddresConf-CompCode", [](frmMain &m) { m.m_DevData.setDeviceMode(1); m.ShowCompCode(); }},
            {"frmAddresConf-ReadTrigger", [](frmMain &m) { m.m_DevData.setDeviceMode(1); m.ShowReadTrigger(); }},
            {"frmCopy", [](frmMain &m) { frmCopy copy(&m); copy.showModal(&m, 1); }},
            {"frmSplash",
             [](frmMain &m) {
                 // Each caption the start and a data-folder reset show.
                 frmSplash *splash = frmSplash::instance();
                 splash->showModeless(&m);
                 QStringList bad;
                 for (const char *key : {"VersionCheck", "InitializeStart", "ScreenInitializeStart",
                                         "ScreenInitializeEnd", "UserDataDeleting"}) {
                     splash->setCap(gLib().tranStr(QLatin1String(key)));
                     bad << misfitsIn(splash);
                 }
                 splash->FormClose();
                 QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 5000));
                 if (!bad.isEmpty())
                     QFAIL(qPrintable(bad.join(QStringLiteral("\n"))));
             }},
            {"frmProgress",
             [](frmMain &m) {
                 auto *p = new frmProgress;
                 p->showModeless(&m, QStringLiteral("-"), 10);
                 QTest::qWait(50);
                 const QStringList bad = misfitsIn(p);
                 p->FormClose();
                 if (!bad.isEmpty())
                     QFAIL(qPrintable(bad.join(QStringLiteral("\n"))));
             }},
        };
    }

private slots:
    // Tab from the control a shown screen gives the focus to reaches every
    // control a user can change, in reading order: down the page, left to
    // right along a line, a column to the right of the one before started
    // from its top, and the key row at the bottom last.
    void tabFollowsTheReadingOrder_data()
    {
        QTest::addColumn<qint32>("slot");
        for (const auto &[name, slot] : steps())
            QTest::newRow(qPrintable(name)) << slot;
    }
    void tabFollowsTheReadingOrder()
    {
        QFETCH(qint32, slot);
        QVERIFY(startIn(QStringLiteral("JP.TXT")));
        // The slot's kind of screen alone in an active window of its own
        // (the main window lets only its current step take keys).
        env.data->setDeviceMode(slot / 10);
        env.data->ClearData();
        env.data->setDeviceCount(QStringLiteral("31"));
        StepScreen *screen = makeScreen(slot);
        QVERIFY(screen);
        screen->setScrRWMode(slot == 15 ? 1 : 0);
        env.show(screen);
        QTest::qWait(30);
        const QStringList bad = tabProblems(screen);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("\n"))));
    }

    void cleanupTestCase()
    {
        QVERIFY(!main || stopMainWindow(main));
        env.tearDown();
    }

    void everyTextShowsWhole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint32>("slot");
        QTest::addColumn<int>("window");
        for (const char *lang : {"JP.TXT", "en.txt"}) {
            const QString tag = QLatin1String(lang).startsWith(u'J') ? QStringLiteral("ja") : QStringLiteral("en");
            for (const auto &[name, slot] : steps())
                QTest::newRow(qPrintable(name + u'-' + tag)) << QString::fromLatin1(lang) << slot << -1;
            const QList<Window> all = windows();
            for (int i = 0; i < all.size(); ++i)
                QTest::newRow(qPrintable(QLatin1String(all[i].name) + u'-' + tag))
                    << QString::fromLatin1(lang) << -1 << i;
        }
    }
    void everyTextShowsWhole()
    {
        QFETCH(QString, lang);
        QFETCH(qint32, slot);
        QFETCH(int, window);
        QVERIFY(startIn(lang));
        QCOMPARE(gLib().LanguageFileName(), lang);
        QStringList bad;
        if (slot >= 0) {
            showSlot(slot);
            bad = misfitsIn(main.get());
            keepPicture(main.get());
        } else {
            // The window is looked at as soon as it is up (modal or not),
            // then closed.
            QList<QWidget *> seen;
            QTimer poll;
            poll.setInterval(30);
            connect(&poll, &QTimer::timeout, this, [&] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (w == main.get() || w == env.host.get() || !w->isVisible() || seen.contains(w)
                        || w->inherits("frmSplash"))
                        continue;
                    seen << w;
                    QTest::qWait(40);
                    bad << misfitsIn(w);
                    if (qobject_cast<QDialog *>(w) && w->isActiveWindow())
                        bad << tabProblems(w);
                    keepPicture(w);
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                    else
                        w->close();
                }
            });
            poll.start();
            windows().at(window).open(*main);
            if (QTest::currentTestFailed())
                return;
            if (!QLatin1String(windows().at(window).name).startsWith(QLatin1String("frmProgress"))
                && !QLatin1String(windows().at(window).name).startsWith(QLatin1String("frmSplash")))
                QVERIFY(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 3000));
            QVERIFY(QTest::qWaitFor([this] { return main->isEnabled(); }, 3000));
        }
        // Long lists (a grid's every row) are cut short in the message.
        const int total = bad.size();
        if (total > 12)
            bad = bad.mid(0, 12) << QStringLiteral("... and %1 more").arg(total - 12);
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("\n") + bad.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(tst_layoutWalk)
#include "tst_layoutWalk.moc"
