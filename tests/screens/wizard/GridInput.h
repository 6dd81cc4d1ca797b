#pragma once
// A user's edits of a spreadsheet grid: typing into a cell and picking an
// entry of a list cell, through the grid's own editors, so the grid's
// signals come as they come for a user (and a locked cell refuses).
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace wizardtest {

// The texts of column col, rows 1..MaxRows.
inline QStringList column(const SpreadGrid *g, int col)
{
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r)
        out << g->text(col, r);
    return out;
}

// The texts of row r, columns 1..MaxCols.
inline QStringList rowCells(const SpreadGrid *g, int r)
{
    QStringList out;
    for (int c = 1; c <= g->MaxCols(); ++c)
        out << g->text(c, r);
    return out;
}

inline QWidget *openEditor(SpreadGrid *grid)
{
    for (QWidget *w : grid->viewport()->findChildren<QWidget *>())
        if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            return w;
    return nullptr;
}

// Types text into (col, row) and commits it with Enter, as the view
// does it. False when the
// cell opened no editor (a locked cell).
inline bool typeCell(SpreadGrid *grid, int col, int row, const QString &text)
{
    grid->setActiveCell(col, row);
    grid->setFocus();
    grid->editItem(grid->item(row - 1, col - 1));
    auto *line = qobject_cast<QLineEdit *>(openEditor(grid));
    if (!line)
        return false;
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The view commits an Enter through its event queue.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    return true;
}

// Picks entry index of the list cell (col, row). False when no list opened.
inline bool pickCell(SpreadGrid *grid, int col, int row, int index)
{
    grid->setActiveCell(col, row);
    grid->setFocus();
    grid->editItem(grid->item(row - 1, col - 1));
    auto *combo = qobject_cast<QComboBox *>(openEditor(grid));
    if (!combo || index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

} // namespace wizardtest
