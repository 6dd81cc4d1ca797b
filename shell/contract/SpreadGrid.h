#pragma once
// The spreadsheet grid of the screens and views, over QTableWidget, with the
// spreadsheet's addressing: columns and rows count from 1, row 0 is the
// header row and column 0 the row-header column (SpreadAddress keeps the
// translation to Qt's numbers).
//
// Cells are plain text cells or list cells. A list cell offers its entries
// (given joined by Tab characters) in a drop-down without typing and shows
// the chosen entry; its chosen index is -1 when none is chosen.
//
// The two signals tell of the user's own edits only: changed(col, row) when
// an edit of a text cell is committed with a text other than the cell's,
// listChoice(col, row) when the user picks another entry of a list cell.
// Nothing the code writes (texts, lists, indexes, locks) raises either, so
// a handler may rewrite cells without starting itself again. F2 opens no
// editor here: on the screens it is a function key, and the key goes on to
// the screen.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class SpreadGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit SpreadGrid(QWidget *parent = nullptr);
    ~SpreadGrid() override;

    // ---- size ------------------------------------------------------------------
    // Data columns 1..MaxCols and rows 1..MaxRows; a negative count is taken
    // as 0. Cells that drop out are lost.
    int MaxCols() const;
    void setMaxCols(int cols);
    int MaxRows() const;
    void setMaxRows(int rows);

    // ---- cells -------------------------------------------------------------------
    // The text of cell (col, row) as shown; "" outside the grid. For a list
    // cell the chosen entry ("" when none is chosen).
    QString text(int col, int row) const;
    // Sets the text of cell (col, row); outside the grid nothing. On a list
    // cell the entry of that text becomes the chosen one (none when the list
    // lacks it). Raises no signal.
    void setText(int col, int row, const QString &text);

    // Makes (col, row) a list cell with the entries of sItems (joined by Tab;
    // "" gives an empty list), none chosen. Typing is off: only an entry can
    // be chosen. Raises no signal.
    void setListCell(int col, int row, const QString &sItems);
    // Makes it a text cell again (the shown text stays).
    void setTextCell(int col, int row);
    bool isListCell(int col, int row) const;
    // The entries of a list cell (empty for a text cell).
    QStringList listItems(int col, int row) const;
    // The chosen entry's index, -1 for none or a text cell.
    int listIndex(int col, int row) const;
    // Chooses entry index (outside the list: none). Raises no signal.
    void setListIndex(int col, int row, int index);

    // ---- blocks (col..col2 x row..row2, inclusive; -1 for col2/row2: to
    // the last column/row) ------------------------------------------------------
    // Locked cells cannot be edited by the user.
    void setLocked(int col, int row, int col2, int row2, bool locked);
    bool isLocked(int col, int row) const;
    // Background colour; an invalid colour returns to the grid's own.
    void setBlockColor(int col, int row, int col2, int row2, const QColor &back);
    QColor backColor(int col, int row) const;
    void setBlockAlignment(int col, int row, int col2, int row2, Qt::Alignment align);

    // ---- geometry --------------------------------------------------------------------
    // In pixels; column 0 is the row-header column. Negative sizes and
    // numbers outside the grid are ignored.
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    // The width column col needs to show the whole text of each of its
    // cells, header included, in their fonts (pixels; 0 outside the grid).
    int textWidth(int col) const;
    // Widens column col to textWidth(col) when it is narrower; never
    // narrows it.
    void widenToText(int col);
    // Shares the width the grid shows its cells in among columns 1..n by
    // the weights given (column c gets weights[c - 1]), each column at
    // least as wide as its text needs.
    void shareColWidths(const QList<int> &weights);
    int rowHeight(int row) const;
    void setRowHeightOf(int row, int height);

    // ---- active cell, redraw ------------------------------------------------------
    // The current cell (0, 0 when there is none).
    int activeCol() const;
    int activeRow() const;
    // Makes (col, row) the current cell; outside the data cells nothing.
    void setActiveCell(int col, int row);
    // Off stops painting until it is on again (many writes at once).
    void setRedraw(bool on);
    bool redraw() const;

    // Commits the editor the user has open, as leaving the cell would, and
    // closes it: its signal comes now. Nothing when no editor is open.
    void commitPendingEdit();
    // True while the user has an editor open.
    bool isEditing() const;

signals:
    void changed(int col, int row);
    void listChoice(int col, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class SpreadGridDelegate;
    QTableWidgetItem *cellItem(int col, int row, bool create);
    void userCommitted(int col, int row, const QString &text);
    void userChose(int col, int row, int index);
    void editorOpened(QWidget *editor);
    template <class F>
    void forBlock(int col, int row, int col2, int row2, F f);

    QPointer<QWidget> m_editor;
};
