#include "RegisterMapView.h"

#include "GridBorders.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/ControlTranslation.h"
#include "library/mdlGlobals.h"
#include "model/mdlRegister.h"
#include "platform/PrivateProfile.h"
#include "platform/Twips.h"
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepOwner.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 400;
constexpr int kGridLeft = 100;
constexpr int kGridTop = 600;

} // namespace

RegisterMapView::RegisterMapView(StepOwner *owner, const QString &windowName, const QString &caption,
                                 const QString &gridName, int cols, const QList<int> &keys, const QString &page)
    : QDialog(owner ? owner->ownerWindow() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_ownerWindow(owner ? owner->ownerWindow() : nullptr), m_owner(owner)
{
    setObjectName(windowName);
    setWindowTitle(caption);
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);

    m_grid = new SpreadGrid(this);
    ControlName::setName(m_grid, gridName);
    m_grid->setMaxCols(cols);
    // A view: nothing to edit, nothing to select.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(false);
    GridBorders::install(m_grid);
    // The narrow bit columns are narrower than Qt's default minimum.
    m_grid->horizontalHeader()->setMinimumSectionSize(4);
    m_grid->verticalHeader()->setMinimumSectionSize(4);
    // The first column header is a single blank, as designed.
    m_grid->setText(1, 0, QStringLiteral(" "));

    for (int k : keys) {
        static const QMap<int, QString> captions{{6, QStringLiteral("F6  戻る")},
                                                 {7, QStringLiteral("F7  次へ")},
                                                 {10, QStringLiteral("F10 閉じる")}};
        auto *b = new QPushButton(captions.value(k), this);
        ControlName::setName(b, QStringLiteral("Command1"), k);
        // Enter must not press a button: only the function keys do.
        b->setAutoDefault(false);
        b->setDefault(false);
        Command1.insert(k, b);
        connect(b, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
    }
    if (!page.isEmpty()) {
        Text2 = new QLineEdit(page, this);
        ControlName::setName(Text2, QStringLiteral("Text2"));
        Text2->setReadOnly(true);
        Text2->setFocusPolicy(Qt::NoFocus);
        Text2->setAlignment(Qt::AlignCenter);
        QFont pf = Text2->font();
        pf.setPointSizeF(12);
        Text2->setFont(pf);
    }

    // The strip over the bit columns must follow the grid's column widths
    // and header height; the grid tells of changes to them while it still
    // lays itself out, so the pass waits until it has finished.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &RegisterMapView::Timer1_Timer);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, Timer1, [this] { Timer1->start(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::geometriesChanged, Timer1, [this] { Timer1->start(); });

    m_grid->setGeometry(Twips::toPixels(QRect(kGridLeft, kGridTop, Twips::fromPixels(kWidthPx) - 2 * kGridLeft, 3600)));
    setFixedSize(kWidthPx, kHeightPx);
}

QLabel *RegisterMapView::addLabel(const QString &name, const QString &text, int left, int top, double points, bool bold)
{
    auto *l = new QLabel(text, this);
    ControlName::setName(l, name);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    l->setFont(f);
    l->move(Twips::toPixels(QPoint(left, top)));
    l->adjustSize();
    return l;
}

// ---- keys and buttons --------------------------------------------------------------

void RegisterMapView::keyPressEvent(QKeyEvent *event)
{
    // The window sees what its controls leave: the function keys (the grid
    // passes them on) and Enter and Esc, which must not close or press.
    const int k = event->key();
    const int fkey = k >= Qt::Key_F1 && k <= Qt::Key_F12 ? k - Qt::Key_F1 + 1 : 0;
    if (QPushButton *b = Command1.value(fkey))
        b->click();
    event->accept();
}

void RegisterMapView::Command1_Click(int index)
{
    if (!Command1.contains(index))
        return;
    done(0);
    if (!m_owner)
        return;
    if (index == 7)
        m_owner->ShowTable(m_simple);
    else if (index == 6)
        m_owner->ShowTrigger(m_simple);
}

// ---- layout ----------------------------------------------------------------------------

void RegisterMapView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls(Twips::fromPixels(height()), Twips::fromPixels(width()));
}

void RegisterMapView::ArrangeControls(int height, int width)
{
    // Slot k from the right edge: left = width - k x 1300. With a page box
    // in slot 1 the buttons take 10 slot 2, 7 slot 3, 6 slot 4; without
    // one the close button takes slot 1.
    const int top = height - kButtonHeight - 100;
    const QMap<int, int> slotOf = Text2 ? QMap<int, int>{{6, 4}, {7, 3}, {10, 2}} : QMap<int, int>{{10, 1}};
    for (auto it = slotOf.cbegin(); it != slotOf.cend(); ++it)
        if (QPushButton *b = Command1.value(it.key()))
            b->setGeometry(Twips::toPixels(QRect(width - it.value() * 1300, top, kButtonWidth, kButtonHeight)));
    if (Text2)
        Text2->setGeometry(Twips::toPixels(QRect(width - kButtonWidth - 100, top, kButtonWidth, kButtonHeight)));
    if (m_gridToButtons) {
        const int gridTop = Twips::fromPixels(m_grid->y());
        m_grid->resize(m_grid->width(), qMax(0, Twips::toPixels(top - gridTop - 100)));
    }
}

bool RegisterMapView::layoutPending() const { return Timer1->isActive(); }

void RegisterMapView::Timer1_Timer()
{
    Timer1->stop();
    // Rows as high as their text.
    const int textHeight = m_grid->fontMetrics().height() + 6;
    m_grid->setRowHeightOf(0, textHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(textHeight);
    // The designed widths are in characters of a digit; a text of the
    // language in use may be wider than that and widens its column.
    for (int c = 1; c <= m_grid->MaxCols(); ++c)
        m_grid->widenToText(c);
    if (!m_strip)
        return;
    // The strip lies over the header cells of the bit columns 4..19.
    int w = 0;
    for (int c = 4; c <= qMin(19, m_grid->MaxCols()); ++c)
        w += m_grid->colWidth(c);
    int x = 0;
    for (int c = 0; c <= 3; ++c)
        x += m_grid->colWidth(c);
    const int frame = m_grid->frameWidth();
    m_strip->setGeometry(m_grid->x() + frame + x, m_grid->y() + frame, w, m_grid->rowHeight(0));
    m_strip->raise();
}

void RegisterMapView::setColChars(const QList<std::pair<int, double>> &widths)
{
    // The grid's width unit is the width of a digit of its font, with room
    // for the cell's margins; where the font is wider than the one the
    // widths were designed in, the unit shrinks so the designed columns
    // still fit beside each other.
    constexpr double pad = 4;
    double chars = 0;
    for (const auto &w : widths)
        chars += w.second;
    const int room = m_grid->width() - 2 * m_grid->frameWidth() - m_grid->verticalHeader()->sizeHint().width()
        - m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    double unit = m_grid->fontMetrics().horizontalAdvance(u'0');
    if (chars > 0)
        unit = qMin(unit, (room - pad * widths.size()) / chars);
    for (const auto &[col, w] : widths)
        m_grid->setColWidth(col, int(w * unit + pad));
}

void RegisterMapView::layOutBitColumns()
{
    QList<std::pair<int, double>> widths{{1, 4.75}, {2, 16.62}, {3, 11.62}};
    for (int c = 4; c <= 19; ++c)
        widths.append({c, 2.75});
    setColChars(widths);
    m_grid->setText(3, 0, QStringLiteral("レジスタ"));
    for (int c = 4; c <= 19; ++c)
        m_grid->setText(c, 0, QString());
}

QLineEdit *RegisterMapView::addHeaderStrip()
{
    auto *strip = new QLineEdit(QStringLiteral("レジスタのビット内容（ビット＝機器番号）"), this);
    ControlName::setName(strip, QStringLiteral("Text1"));
    strip->setReadOnly(true);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setAlignment(Qt::AlignCenter);
    strip->setFrame(false);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    strip->setPalette(pal);
    m_strip = strip;
    return strip;
}

// ---- cells --------------------------------------------------------------------------------

QColor RegisterMapView::namedColor(const QString &name)
{
    const quint32 v = gLib().StrToColor(name);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor RegisterMapView::grey() { return namedColor(QStringLiteral("vbGray")); }
QColor RegisterMapView::white() { return namedColor(QStringLiteral("vbWhite")); }
QColor RegisterMapView::bitColor(const QString &text) { return text == QLatin1String("0") ? grey() : white(); }

QString RegisterMapView::DeviceBitText(qint32 n, qint32 lDmax) { return n > lDmax ? QStringLiteral("0") : QStringLiteral("1"); }

QString RegisterMapView::regText(const QString &label, qint32 address)
{
    return label + formatAddress(gTrigRegKind, address);
}

void RegisterMapView::setBitCell(int col, int row, const QString &text)
{
    m_grid->setText(col, row, text);
    m_grid->setBlockColor(col, row, col, row, bitColor(m_grid->text(col, row)));
}

void RegisterMapView::fillBitPair(int row, qint32 lDmax)
{
    // L register: devices 15..1 in columns 4..18, bit 0 carries none.
    for (int c = 4; c <= 18; ++c) {
        const int device = 19 - c;
        m_grid->setText(c, row, QString::number(device));
        setBitCell(c, row + 1, DeviceBitText(device, lDmax));
    }
    m_grid->setText(19, row, QStringLiteral("-"));
    m_grid->setText(19, row + 1, QStringLiteral("0"));
    m_grid->setBlockColor(19, row + 1, 19, row + 1, grey());
    // H register: devices 31..16 in columns 4..19.
    for (int c = 4; c <= 19; ++c) {
        const int device = 35 - c;
        m_grid->setText(c, row + 2, QString::number(device));
        setBitCell(c, row + 3, DeviceBitText(device, lDmax));
    }
    m_grid->setBlockAlignment(4, row, 19, row + 3, Qt::AlignCenter);
}

// ---- language --------------------------------------------------------------------------------

QString RegisterMapView::lookUp(clsINI &ini, const QString &section, const QString &key, const QString &current)
{
    return ControlTranslation::lookUp(ini, section, key, current);
}

void RegisterMapView::translateItemColumn(clsINI &ini)
{
    // One key per grid row: read them from one reading of the file and add
    // the missing ones in one write, not one file replacement per row (a
    // write-trigger list of 31 devices has 313 rows).
    const QString section = QStringLiteral("SpreadHeader");
    const QString base = objectName() + u'-' + m_grid->objectName() + QStringLiteral("-Col2-Row");
    const clsINI::Snapshot file = ini.snapshot();
    QList<PrivateProfile::Entry> missing;
    for (int r = 0; r <= m_grid->MaxRows(); ++r) {
        const QString key = base + QString::number(r);
        const QString current = m_grid->text(2, r);
        bool writeBack = false;
        m_grid->setText(2, r, file.getIniData(section, key, current, writeBack));
        if (writeBack)
            missing.append({section, key, PrivateProfile::storedForm(current)});
    }
    if (!missing.isEmpty())
        PrivateProfile::writeStrings(ini.IniPath() + ini.IniFileName(), missing);
    // The item texts of this language may need a wider column, and the
    // header strip then moves with the columns.
    Timer1_Timer();
}

QString RegisterMapView::tranText(const QString &key)
{
    auto it = m_trCache.constFind(key);
    if (it == m_trCache.cend())
        it = m_trCache.insert(key, gLib().tranStr(key));
    return it.value();
}
