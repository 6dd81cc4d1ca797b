#pragma once
// What the four read-only register-map windows share (frmTrigger,
// frmTable, frmAddresConf, frmWriteTrigger): a fixed 700 x 400 pixel dialog
// frame, centred over its owner, with a grid, a row of function-key buttons
// Command1 (index = the key: 6 back, 7 next, 10 close), optionally a page
// box Text2, and the layout timer Timer1 that re-fits a header strip after
// the grid has done its own layout.
//
// Keys: F6, F7 and F10 press the button of that index when the window has
// one; every other key, Enter and Esc included, does nothing at the window
// (a focused control keeps its own keys: arrows move in the grid). A click
// closes the window first and then asks the owner for the page the button
// leads to (F7: ShowTable, F6: ShowTrigger, with the window's Simple flag);
// the owner opens it after this window has gone, so flipping pages never
// piles one modal loop on another (see frmMain::ShowTrigger).
//
// The views read their arguments only while they load and change nothing
// in the settings. Texts pass through the language file under the window's
// name. GUI thread only; nothing throws.
#include "library/gui/DesignedWindow.h"

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QPointer>

#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SpreadGrid;
class StepOwner;
class clsINI;

class RegisterMapView : public QDialog, public DesignedWindow
{
    Q_OBJECT
public:
    // Inner size of every view, in pixels.
    static constexpr int kWidthPx = 700;
    static constexpr int kHeightPx = 400;

    // The function-key button of index (6, 7, 10); nullptr when the view
    // has none.
    QPushButton *button(int index) const { return Command1.value(index); }
    SpreadGrid *grid() const { return m_grid; }
    // The page box ("1/2", "2/2"); nullptr for a view without one.
    QLineEdit *pageBox() const { return Text2; }

    // The click of Command1(index): closes the window, then asks the owner
    // for the page the button leads to. An index the view lacks does
    // nothing.
    void Command1_Click(int index);

    // Places the buttons (and the page box) for an inner area of height x
    // width twips: the layout procedure every resize runs.
    void ArrangeControls(int height, int width);

    // The header layout pass (the tick of Timer1, also run once at load):
    // fits the rows to their text and lays the header strip over the
    // header cells of the bit columns.
    void Timer1_Timer();
    bool layoutPending() const;

    QList<QObject *> designedControls() const override { return m_designed; }

    // The two colours of the bit cells: "0" grey, anything else white.
    static QColor bitColor(const QString &text);
    static QColor grey();
    static QColor white();
    // The current colour of a colour name ("vbGray", "vbGrayText").
    static QColor namedColor(const QString &name);

protected:
    // Makes the frame: window name, caption, grid named gridName with cols
    // data columns, the buttons in keys (6, 7, 10), and the page box when
    // page is not empty. owner receives the page requests; its window (may
    // be nullptr) owns the view.
    RegisterMapView(StepOwner *owner, const QString &windowName, const QString &caption, const QString &gridName,
                    int cols, const QList<int> &keys, const QString &page);

    // What button index leads to: 7 the table list, 6 the trigger list.
    bool m_simple = false;

    // The header strip over the bit columns (nullptr in views without one).
    QLineEdit *m_strip = nullptr;
    // The grid reaches down to 100 twips above the buttons.
    bool m_gridToButtons = false;

    // Fills rows row..row+3 with a register pair: the L register (devices
    // 15..1 in bits 15..1, bit 0 for no device: "-" over "0" on grey) and
    // the H register (devices 31..16). Bit values are "1" for a device up
    // to lDmax, else "0", each cell grey for "0" and white otherwise.
    void fillBitPair(int row, qint32 lDmax);
    static QString DeviceBitText(qint32 n, qint32 lDmax);
    // Writes a value cell and colours it from the text it reads back.
    void setBitCell(int col, int row, const QString &text);

    // Column widths (column, width) in the grid's character units.
    void setColChars(const QList<std::pair<int, double>> &widths);
    // The columns of a bit grid: a narrow column, the item, the register
    // and the sixteen bits; and the strip "Text1" over the bit columns'
    // headers (becomes m_strip).
    void layOutBitColumns();
    QLineEdit *addHeaderStrip();
    // The register text of the trigger kind: label & address.
    static QString regText(const QString &label, qint32 address);

    // Looks a text up in section `section` of the open language file under
    // key, with the current text as default (written back when missing).
    static QString lookUp(clsINI &ini, const QString &section, const QString &key, const QString &current);
    // Section SpreadHeader, key window-grid-Col2-Row & r for every row
    // 0..MaxRows, default the cell's current text.
    void translateItemColumn(clsINI &ini);
    // tranStr with a cache for one load: the views ask for the same few
    // keys once per device.
    QString tranText(const QString &key);

    // The window's designed controls for the language file.
    QList<QObject *> m_designed;
    QLabel *addLabel(const QString &name, const QString &text, int left, int top, double points = 9, bool bold = false);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QPointer<QWidget> m_ownerWindow;
    StepOwner *m_owner = nullptr;
    QMap<int, QPushButton *> Command1;
    SpreadGrid *m_grid = nullptr;
    QLineEdit *Text2 = nullptr;
    QTimer *Timer1 = nullptr;

private:
    QMap<QString, QString> m_trCache;
};
