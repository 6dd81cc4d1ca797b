#include "SpreadAddress.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVariant>

namespace {
const char *const CornerProperty = "spreadCornerText";

bool inside(const QTableWidget *t, int col, int row)
{
    return t && col >= 0 && row >= 0 && col <= t->columnCount() && row <= t->rowCount();
}
} // namespace

int SpreadAddress::maxCols(const QTableWidget *t) { return t ? t->columnCount() : 0; }

int SpreadAddress::maxRows(const QTableWidget *t) { return t ? t->rowCount() : 0; }

QString SpreadAddress::text(const QTableWidget *t, int col, int row)
{
    if (!inside(t, col, row))
        return QString();
    if (col == 0 && row == 0)
        return t->property(CornerProperty).toString();
    if (row == 0)
        return t->model()->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (col == 0)
        return t->model()->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
    const QTableWidgetItem *it = t->item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void SpreadAddress::setText(QTableWidget *t, int col, int row, const QString &text)
{
    if (!inside(t, col, row) || SpreadAddress::text(t, col, row) == text)
        return;
    if (col == 0 && row == 0) {
        t->setProperty(CornerProperty, text);
    } else if (row == 0) {
        if (QTableWidgetItem *it = t->horizontalHeaderItem(col - 1))
            it->setText(text);
        else
            t->setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
    } else if (col == 0) {
        if (QTableWidgetItem *it = t->verticalHeaderItem(row - 1))
            it->setText(text);
        else
            t->setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
    } else {
        if (QTableWidgetItem *it = t->item(row - 1, col - 1))
            it->setText(text);
        else
            t->setItem(row - 1, col - 1, new QTableWidgetItem(text));
    }
}

int SpreadAddress::colWidth(const QTableWidget *t, int col)
{
    if (!inside(t, col, 0))
        return -1;
    if (col > 0)
        return t->columnWidth(col - 1);
    const QHeaderView *h = t->verticalHeader();
    if (h->isHidden())
        return 0;
    // Before the grid is first laid out the header has no real width yet;
    // it will get its size hint, within its own limits.
    if (h->isVisible())
        return h->width();
    return qBound(h->minimumWidth(), h->sizeHint().width(), h->maximumWidth());
}

void SpreadAddress::setColWidth(QTableWidget *t, int col, int width)
{
    if (!inside(t, col, 0) || width < 0)
        return;
    if (col > 0)
        t->setColumnWidth(col - 1, width);
    else
        t->verticalHeader()->setFixedWidth(width);
}
