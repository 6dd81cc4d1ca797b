#include "SpreadGrid.h"

#include "library/gui/SpreadAddress.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStyledItemDelegate>

namespace {

// Where a list cell keeps its entries and its chosen index.
constexpr int ListItemsRole = Qt::UserRole + 1;
constexpr int ListIndexRole = Qt::UserRole + 2;

} // namespace

// The editors of the grid: a line edit for a text cell, a drop-down without
// typing for a list cell. What the user commits goes to the grid as the
// user's edit; what the code writes never passes here.
class SpreadGridDelegate : public QStyledItemDelegate
{
public:
    explicit SpreadGridDelegate(SpreadGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = nullptr;
        if (index.data(ListItemsRole).isValid()) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(index.data(ListItemsRole).toStringList());
            // A pick is the choice: it is committed at once, as the grid's
            // drop-down did, so one pick raises one signal.
            connect(combo, &QComboBox::activated, combo, [this, combo] {
                auto *self = const_cast<SpreadGridDelegate *>(this);
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            editor = combo;
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        m_grid->editorOpened(editor);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && index.data(ListItemsRole).isValid()) {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(index.data(ListIndexRole).toInt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        Q_UNUSED(model);
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && index.data(ListItemsRole).isValid()) {
            m_grid->userChose(col, row, combo->currentIndex());
            return;
        }
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            text = line->text();
        else
            text = editor->property(editor->metaObject()->userProperty().name()).toString();
        m_grid->userCommitted(col, row, text);
    }

private:
    SpreadGrid *m_grid;
};

SpreadGrid::SpreadGrid(QWidget *parent) : QTableWidget(parent)
{
    // Tab goes on to the next control, as the keyboard user expects of a
    // grid among fields; the arrows move between cells.
    setTabKeyNavigation(false);
    setItemDelegate(new SpreadGridDelegate(this));
    // No F2 (EditKeyPressed): it is a function key of the screens.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

SpreadGrid::~SpreadGrid() = default;

// ---- size ----------------------------------------------------------------------

int SpreadGrid::MaxCols() const { return columnCount(); }
void SpreadGrid::setMaxCols(int cols) { setColumnCount(qMax(0, cols)); }
int SpreadGrid::MaxRows() const { return rowCount(); }
void SpreadGrid::setMaxRows(int rows) { setRowCount(qMax(0, rows)); }

// ---- cells -----------------------------------------------------------------------

QTableWidgetItem *SpreadGrid::cellItem(int col, int row, bool create)
{
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount())
        return nullptr;
    QTableWidgetItem *it = item(row - 1, col - 1);
    if (!it && create) {
        it = new QTableWidgetItem;
        setItem(row - 1, col - 1, it);
    }
    return it;
}

QString SpreadGrid::text(int col, int row) const { return SpreadAddress::text(this, col, row); }

void SpreadGrid::setText(int col, int row, const QString &text)
{
    if (row == 0 || col == 0) {
        SpreadAddress::setText(this, col, row, text);
        return;
    }
    QTableWidgetItem *it = cellItem(col, row, true);
    if (!it)
        return;
    if (it->data(ListItemsRole).isValid()) {
        setListIndex(col, row, int(it->data(ListItemsRole).toStringList().indexOf(text)));
        return;
    }
    if (it->text() != text)
        it->setText(text);
}

void SpreadGrid::setListCell(int col, int row, const QString &sItems)
{
    QTableWidgetItem *it = cellItem(col, row, true);
    if (!it)
        return;
    const QStringList items = sItems.isEmpty() ? QStringList() : sItems.split(u'\t');
    it->setData(ListItemsRole, items);
    it->setData(ListIndexRole, -1);
    it->setText(QString());
}

void SpreadGrid::setTextCell(int col, int row)
{
    if (QTableWidgetItem *it = cellItem(col, row, false)) {
        it->setData(ListItemsRole, QVariant());
        it->setData(ListIndexRole, QVariant());
    }
}

bool SpreadGrid::isListCell(int col, int row) const
{
    const QTableWidgetItem *it = const_cast<SpreadGrid *>(this)->cellItem(col, row, false);
    return it && it->data(ListItemsRole).isValid();
}

QStringList SpreadGrid::listItems(int col, int row) const
{
    const QTableWidgetItem *it = const_cast<SpreadGrid *>(this)->cellItem(col, row, false);
    return it ? it->data(ListItemsRole).toStringList() : QStringList();
}

int SpreadGrid::listIndex(int col, int row) const
{
    if (!isListCell(col, row))
        return -1;
    return const_cast<SpreadGrid *>(this)->cellItem(col, row, false)->data(ListIndexRole).toInt();
}

void SpreadGrid::setListIndex(int col, int row, int index)
{
    QTableWidgetItem *it = cellItem(col, row, false);
    if (!it || !it->data(ListItemsRole).isValid())
        return;
    const QStringList items = it->data(ListItemsRole).toStringList();
    if (index < 0 || index >= items.size())
        index = -1;
    it->setData(ListIndexRole, index);
    it->setText(index < 0 ? QString() : items.at(index));
}

// ---- the user's edits ---------------------------------------------------------------

void SpreadGrid::userCommitted(int col, int row, const QString &text)
{
    QTableWidgetItem *it = cellItem(col, row, true);
    if (!it || it->text() == text)
        return;
    it->setText(text);
    emit changed(col, row);
}

void SpreadGrid::userChose(int col, int row, int index)
{
    if (listIndex(col, row) == index || index < 0)
        return;
    setListIndex(col, row, index);
    emit listChoice(col, row);
}

void SpreadGrid::editorOpened(QWidget *editor) { m_editor = editor; }

bool SpreadGrid::isEditing() const { return m_editor && state() == QAbstractItemView::EditingState; }

void SpreadGrid::commitPendingEdit()
{
    if (!isEditing())
        return;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SpreadGrid::keyPressEvent(QKeyEvent *event)
{
    // The function keys belong to the screen, F2 included.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->ignore();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// ---- blocks ----------------------------------------------------------------------

template <class F>
void SpreadGrid::forBlock(int col, int row, int col2, int row2, F f)
{
    if (col2 < 0)
        col2 = columnCount();
    if (row2 < 0)
        row2 = rowCount();
    for (int c = qMax(1, col); c <= qMin(col2, columnCount()); ++c)
        for (int r = qMax(1, row); r <= qMin(row2, rowCount()); ++r)
            f(cellItem(c, r, true));
}

void SpreadGrid::setLocked(int col, int row, int col2, int row2, bool locked)
{
    forBlock(col, row, col2, row2, [locked](QTableWidgetItem *it) {
        it->setFlags(locked ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
    });
}

bool SpreadGrid::isLocked(int col, int row) const
{
    const QTableWidgetItem *it = const_cast<SpreadGrid *>(this)->cellItem(col, row, false);
    // A cell never written is editable, as a new grid's cells are.
    return it && !(it->flags() & Qt::ItemIsEditable);
}

void SpreadGrid::setBlockColor(int col, int row, int col2, int row2, const QColor &back)
{
    forBlock(col, row, col2, row2, [&back](QTableWidgetItem *it) {
        it->setData(Qt::BackgroundRole, back.isValid() ? QVariant(back) : QVariant());
    });
}

QColor SpreadGrid::backColor(int col, int row) const
{
    const QTableWidgetItem *it = const_cast<SpreadGrid *>(this)->cellItem(col, row, false);
    return it ? it->data(Qt::BackgroundRole).value<QColor>() : QColor();
}

void SpreadGrid::setBlockAlignment(int col, int row, int col2, int row2, Qt::Alignment align)
{
    forBlock(col, row, col2, row2, [align](QTableWidgetItem *it) { it->setTextAlignment(align); });
}

// ---- geometry ---------------------------------------------------------------------

int SpreadGrid::colWidth(int col) const { return SpreadAddress::colWidth(this, col); }
void SpreadGrid::setColWidth(int col, int width) { SpreadAddress::setColWidth(this, col, width); }

int SpreadGrid::textWidth(int col) const
{
    if (col < 0 || col > MaxCols())
        return 0;
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 1;
    int need = 0;
    for (int row = 0; row <= MaxRows(); ++row) {
        const QString t = text(col, row);
        if (t.isEmpty())
            continue;
        const QTableWidgetItem *it = row == 0 ? horizontalHeaderItem(col - 1) : col == 0 ? verticalHeaderItem(row - 1)
                                                                                        : item(row - 1, col - 1);
        const QFont f = it ? it->font() : (row == 0 ? horizontalHeader()->font() : font());
        const int margin = row == 0 || col == 0 ? headerMargin : cellMargin;
        need = qMax(need, QFontMetrics(f).size(0, t).width() + margin);
    }
    return need;
}

void SpreadGrid::widenToText(int col)
{
    const int need = textWidth(col);
    if (col >= 0 && col <= MaxCols() && colWidth(col) < need)
        setColWidth(col, need);
}

void SpreadGrid::shareColWidths(const QList<int> &weights)
{
    int total = 0;
    for (int w : weights)
        total += qMax(0, w);
    if (total <= 0)
        return;
    // The cells' room: the frame, the row headers and a vertical scroll bar
    // (kept free whether it shows or not, so the columns do not jump).
    // The header's own size may not be renewed yet for rows just added.
    const int rowHeaders =
        verticalHeader()->isHidden() ? 0 : qMax(verticalHeader()->width(), verticalHeader()->sizeHint().width());
    const int room = width() - 2 * frameWidth() - rowHeaders
        - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) - 2;
    for (int c = 1; c <= qMin(int(weights.size()), MaxCols()); ++c)
        setColWidth(c, qMax(room * qMax(0, weights[c - 1]) / total, textWidth(c)));
}

int SpreadGrid::rowHeight(int row) const
{
    if (row < 0 || row > rowCount())
        return -1;
    return row == 0 ? horizontalHeader()->height() : QTableWidget::rowHeight(row - 1);
}

void SpreadGrid::setRowHeightOf(int row, int height)
{
    if (row < 0 || row > rowCount() || height < 0)
        return;
    if (row == 0)
        horizontalHeader()->setFixedHeight(height);
    else
        setRowHeight(row - 1, height);
}

// ---- active cell, redraw -------------------------------------------------------------

int SpreadGrid::activeCol() const { return currentColumn() + 1; }
int SpreadGrid::activeRow() const { return currentRow() + 1; }

void SpreadGrid::setActiveCell(int col, int row)
{
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount())
        return;
    setCurrentCell(row - 1, col - 1);
}

void SpreadGrid::setRedraw(bool on) { setUpdatesEnabled(on); }
bool SpreadGrid::redraw() const { return updatesEnabled(); }
