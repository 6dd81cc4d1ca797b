#pragma once
// The layout part of the start-up module mdlMain: the function-key button
// row along the bottom of every step screen, the logo in its bottom-left
// corner, and the small helpers the screens use on their controls. It sits
// below the shell so that the screens can reach it.
//
// Controls are plain widgets that carry their design name and array index
// the way ControlName sets them: objectName() is the name ("Command1",
// "Logo", "vaSpread1"), and a member of a control array carries its index.
// The type name follows the widget class: a QPushButton is a
// "CommandButton", a QTableWidget (the spreadsheet grid, addressed through
// SpreadAddress) is a "vaSpread".
//
// Every rule is a pure function in twips first, so the numbers can be
// checked without widgets; the widget procedures apply them through Twips.
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

class QObject;
class QWidget;

namespace mdlMain {

// ---- pure rules (twips) -----------------------------------------------

// Button slots, counted from the right edge: slot k has its left edge at
// lWidth - k * 1300 and its top at lHeight - 500; every button is 1200 x 400.
QRect buttonSlot(int lHeight, int lWidth, int k);
// Button index -> slot, as arrangeButtonsEx places them: 10 -> 1, 7 -> 2,
// 6 -> 5.
const QMap<int, int> &buttonSlotsEx();
// As arrangeButtons places them (the confirmation screens' own buttons):
// 8 -> 2, 1 -> 3, 3 -> 4, 6 -> 5.
const QMap<int, int> &buttonSlots();
// Where each button of `slotOf` goes on a screen of lHeight x lWidth twips,
// by button index. Negative positions are kept: a screen narrower than the
// row pushes the left buttons out of view.
QMap<int, QRect> buttonRow(int lHeight, int lWidth, const QMap<int, int> &slotOf);
// The logo's place: left 100, its bottom edge 100 above the screen's bottom.
QRect logoRect(int lHeight, const QSize &logoTwips);

// The index of the function-key buttons among `controls` that take part in
// the layout: QPushButtons with an index 0..12 (a later one with the same
// index replaces an earlier one). Buttons without an index or with a larger
// one are left out, and so left where they are.
QMap<int, QWidget *> collectButtons(const QList<QWidget *> &controls);

// ---- procedures on the widgets -------------------------------------------

// Lays out a screen of lHeight x lWidth twips: buttons 10, 7 and 6 of the
// button row; the control named "Logo" (a QLabel) gets the picture
// ico/logo.jpg of the program's folder when it has none yet, then its place
// (a missing or unreadable picture leaves it empty, in its place); every
// grid's active cell becomes row 1, column 1. Controls that are not
// widgets of the expected kind are skipped. Visibility is never changed.
void arrangeButtonsEx(int lHeight, int lWidth, const QList<QWidget *> &colCtrls);
// The confirmation screens' own buttons 8, 1, 3 and 6, collected the same way.
void arrangeButtons(int lHeight, int lWidth, const QList<QWidget *> &colCtrls);
// Every grid's active cell first to row 1, column 2, then to row 1,
// column 1 (after the screen filled its grids).
void setSpreadAction(const QList<QWidget *> &colCtrls);
// The control's array index as decimal text; "" for a control that is not
// part of an array (or no control at all).
QString getCtrlIndex(const QObject *ctl);
// The text of grid cell (column, row), counted from 1, with row 0 and
// column 0 the headers; "" for a cell outside the grid or a control that is
// no grid.
QString getSpreadText(const QWidget *grid, int col, int row);

// The logo picture's path: the program's folder & "/ico/logo.jpg".
QString logoPath();

} // namespace mdlMain
