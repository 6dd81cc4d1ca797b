#include "GridBorders.h"

#include "shell/contract/SpreadGrid.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int EdgesRole = Qt::UserRole + 20;

class BorderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A view marks no cell as current or chosen: only the lines and
        // the colours the view gives the cells show.
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QStyledItemDelegate::paint(painter, plain, index);
        const int e = index.data(EdgesRole).toInt();
        if (!e)
            return;
        painter->save();
        const QRect r = option.rect;
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        if (e & GridBorders::Left)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (e & GridBorders::Top)
            painter->drawLine(r.topLeft(), r.topRight());
        if (e & GridBorders::Right)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (e & GridBorders::Bottom)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        else if (e & GridBorders::DottedBottom) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }

    // Nothing to edit in a view.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

void addEdges(SpreadGrid &g, int col, int row, int e)
{
    if (col < 1 || row < 1 || col > g.MaxCols() || row > g.MaxRows())
        return;
    QTableWidgetItem *it = g.item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem;
        g.setItem(row - 1, col - 1, it);
    }
    it->setData(EdgesRole, it->data(EdgesRole).toInt() | e);
}

} // namespace

void GridBorders::install(SpreadGrid *grid)
{
    if (grid)
        grid->setItemDelegate(new BorderDelegate(grid));
}

void GridBorders::outline(SpreadGrid &grid, int c1, int r1, int c2, int r2)
{
    c2 = qMin(c2, grid.MaxCols());
    r2 = qMin(r2, grid.MaxRows());
    for (int c = c1; c <= c2; ++c) {
        addEdges(grid, c, r1, Top);
        addEdges(grid, c, r2, Bottom);
    }
    for (int r = r1; r <= r2; ++r) {
        addEdges(grid, c1, r, Left);
        addEdges(grid, c2, r, Right);
    }
}

void GridBorders::lineUnder(SpreadGrid &grid, int c1, int c2, int row, bool dotted)
{
    for (int c = c1; c <= c2; ++c)
        addEdges(grid, c, row, dotted ? DottedBottom : Bottom);
}

int GridBorders::edges(const SpreadGrid &grid, int col, int row)
{
    if (col < 1 || row < 1 || col > grid.MaxCols() || row > grid.MaxRows())
        return 0;
    const QTableWidgetItem *it = grid.item(row - 1, col - 1);
    return it ? it->data(EdgesRole).toInt() : 0;
}
