#pragma once
// The spreadsheet addressing of the program's grids, over a QTableWidget:
// columns and rows count from 1, row 0 is the header row and column 0 the
// row-header column, so cell (c, 0) is the header of column c, cell (0, r)
// the label of row r and (0, 0) the corner. MaxCols and MaxRows are the
// numbers of data columns and rows. The language file and the position file
// key grid cells and column widths in these numbers ("…-Col0" is the
// row-header column), so every translation between them and Qt's 0-based
// model lives here.
//
// Qt draws no text in the corner: the corner's text is kept in the table's
// dynamic property "spreadCornerText" so that it reads back as written.
#include <QString>

class QTableWidget;

class SpreadAddress
{
public:
    // Columns 1..MaxCols (0 for null).
    static int maxCols(const QTableWidget *t);
    // Rows 1..MaxRows (0 for null).
    static int maxRows(const QTableWidget *t);

    // Text of cell (col, row) as the grid shows it; a header without an item
    // shows (and reads as) its number. "" outside 0..MaxCols × 0..MaxRows.
    static QString text(const QTableWidget *t, int col, int row);
    // Sets the text of cell (col, row), creating the item when needed; a cell
    // outside the grid is ignored. An unchanged text creates nothing.
    static void setText(QTableWidget *t, int col, int row, const QString &text);

    // Width of column col in pixels (column 0: the row-header column, 0 when
    // it is hidden); -1 outside 0..MaxCols.
    static int colWidth(const QTableWidget *t, int col);
    // Sets the width of column col (negative widths and columns outside
    // 0..MaxCols are ignored).
    static void setColWidth(QTableWidget *t, int col, int width);
};
