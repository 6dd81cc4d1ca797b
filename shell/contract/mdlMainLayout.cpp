#include "mdlMainLayout.h"

#include "library/gui/ControlName.h"
#include "library/gui/SpreadAddress.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace mdlMain {

namespace {

constexpr int kSlotPitch = 1300;
constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 400;
constexpr int kRowFromBottom = 500;
constexpr int kLogoMargin = 100;
constexpr int kMaxLayoutIndex = 12;

void placeButtons(int lHeight, int lWidth, const QList<QWidget *> &colCtrls, const QMap<int, int> &slotOf)
{
    const QMap<int, QWidget *> buttons = collectButtons(colCtrls);
    const QMap<int, QRect> row = buttonRow(lHeight, lWidth, slotOf);
    // A caption longer than the slot (a language with longer words) widens
    // its button to the left, and every button further left moves over by
    // as much, so that no caption is cut and no two buttons overlap.
    QMap<int, int> keyOfSlot;
    for (auto it = slotOf.cbegin(); it != slotOf.cend(); ++it)
        keyOfSlot.insert(it.value(), it.key());
    int shift = 0;
    for (auto it = keyOfSlot.cbegin(); it != keyOfSlot.cend(); ++it) {
        QWidget *b = buttons.value(it.value());
        if (!b)
            continue;
        QRect r = row.value(it.value());
        const int wanted = b->isVisibleTo(b->parentWidget()) ? Twips::fromPixels(b->sizeHint().width()) : 0;
        const int extra = qMax(0, wanted - r.width());
        r.translate(-shift, 0);
        r.setLeft(r.left() - extra);
        shift += extra;
        b->setGeometry(Twips::toPixels(r));
    }
}

void setActiveCell(QWidget *w, int col, int row)
{
    auto *grid = qobject_cast<QTableWidget *>(w);
    if (grid && col <= SpreadAddress::maxCols(grid) && row <= SpreadAddress::maxRows(grid))
        grid->setCurrentCell(row - 1, col - 1);
}

} // namespace

QRect buttonSlot(int lHeight, int lWidth, int k)
{
    return QRect(lWidth - k * kSlotPitch, lHeight - kRowFromBottom, kButtonWidth, kButtonHeight);
}

const QMap<int, int> &buttonSlotsEx()
{
    static const QMap<int, int> slotOf{{10, 1}, {7, 2}, {6, 5}};
    return slotOf;
}

const QMap<int, int> &buttonSlots()
{
    static const QMap<int, int> slotOf{{8, 2}, {1, 3}, {3, 4}, {6, 5}};
    return slotOf;
}

QMap<int, QRect> buttonRow(int lHeight, int lWidth, const QMap<int, int> &slotOf)
{
    QMap<int, QRect> out;
    for (auto it = slotOf.cbegin(); it != slotOf.cend(); ++it)
        out.insert(it.key(), buttonSlot(lHeight, lWidth, it.value()));
    return out;
}

QRect logoRect(int lHeight, const QSize &logoTwips)
{
    return QRect(kLogoMargin, lHeight - logoTwips.height() - kLogoMargin, logoTwips.width(), logoTwips.height());
}

QMap<int, QWidget *> collectButtons(const QList<QWidget *> &controls)
{
    QMap<int, QWidget *> out;
    for (QWidget *w : controls) {
        if (!qobject_cast<QPushButton *>(w))
            continue;
        const int i = ControlName::index(w);
        if (i >= 0 && i <= kMaxLayoutIndex)
            out.insert(i, w);
    }
    return out;
}

QString logoPath()
{
    return QCoreApplication::applicationDirPath() + "/ico/logo.jpg";
}

void arrangeButtonsEx(int lHeight, int lWidth, const QList<QWidget *> &colCtrls)
{
    for (QWidget *w : colCtrls) {
        if (!w)
            continue;
        if (w->objectName() == QLatin1String("Logo")) {
            // The picture is loaded once: a logo that has one keeps it.
            auto *logo = qobject_cast<QLabel *>(w);
            if (logo && logo->pixmap().height() <= 0) {
                const QPixmap pic(logoPath());
                if (!pic.isNull()) {
                    logo->setPixmap(pic);
                    logo->resize(pic.size());
                }
            }
            const QRect r = logoRect(lHeight, Twips::fromPixels(w->size()));
            w->move(Twips::toPixels(r.topLeft()));
        } else if (qobject_cast<QTableWidget *>(w)) {
            setActiveCell(w, 1, 1);
        }
    }
    placeButtons(lHeight, lWidth, colCtrls, buttonSlotsEx());
}

void arrangeButtons(int lHeight, int lWidth, const QList<QWidget *> &colCtrls)
{
    placeButtons(lHeight, lWidth, colCtrls, buttonSlots());
}

void setSpreadAction(const QList<QWidget *> &colCtrls)
{
    for (QWidget *w : colCtrls) {
        setActiveCell(w, 2, 1);
        setActiveCell(w, 1, 1);
    }
}

QString getCtrlIndex(const QObject *ctl)
{
    const int i = ControlName::index(ctl);
    return i >= 0 ? QString::number(i) : QString();
}

QString getSpreadText(const QWidget *grid, int col, int row)
{
    return SpreadAddress::text(qobject_cast<const QTableWidget *>(grid), col, row);
}

} // namespace mdlMain
