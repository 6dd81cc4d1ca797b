#pragma once
// The step screen: one page of the wizard, hosted in the main window's panel
// and shown one at a time. Every screen of the program derives from it; the
// main window knows the screens only through this class, and a screen knows
// the main window only through StepOwner.
//
// What the main window uses (in the order it uses them):
//  - OwnerForm, m_DevData, mComm: set once, right after the screens are made;
//    none of them is owned by the screen;
//  - translate(): the language file, at start and after a language switch;
//  - setScrRWMode() before it shows the list editor;
//  - StepNo() and StepName() each time the step is shown, then TransData()
//    (only the transfer screens do anything there: showing them starts the
//    transfer);
//  - TransState() before it changes the step, closes or opens a handed-over
//    file: true while a transfer runs.
// What a screen raises: ToNextPage with the code of the button pressed (1
// send, 6 back, 7 next, 10 exit, 98 read from the device, 99 a file was
// opened; 3 and 8 for export and save, which the main window ignores), and
// SubTitleChange with a new sub-title.
//
// What every screen shares, done here once:
//  - the control table: each designed control is registered with its name
//    and array index (addControl); the language file keys, the layout and the
//    function keys find controls through it;
//  - function keys: a key mapped with setFunctionKey runs its button's
//    handler (or clicks the button), whatever Shift, Ctrl or Alt say, and
//    only when the button is enabled and visible unless the key was mapped
//    to run even then; the key event goes on to the screen's parents (it is
//    never consumed);
//  - commit before leaving: before a function key's handler runs, the entry
//    field that has the focus and any grid editor left open are committed,
//    so a key pressed right after typing acts on what was typed;
//  - entry fields (addEntryField): committed on focus loss and on Enter
//    (the key is swallowed), their whole text selected when they gain the
//    focus;
//  - the button row and the logo on every resize (layoutScreen);
//  - a click on the control named "Logo" opens the about box through the
//    owner;
//  - a file dropped on a surface given to acceptFileDrops goes to
//    OwnerForm->CheckCommand (the first file only; other data is refused);
//  - translate(), as one procedure whose differences between screens are
//    told by translateRules().
#include "library/gui/DesignedWindow.h"
#include "library/gui/Translatable.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QTableWidget;
class clsCommonData;
class clsINI;
class frmComm;
class StepOwner;

class QEvent;
class QMimeData;

class StepScreen : public QWidget, public Translatable, public DesignedWindow
{
    Q_OBJECT
public:
    // screenName names the screen in the language file and the position file
    // (its class name: "uscStep4"); it becomes the objectName.
    explicit StepScreen(const QString &screenName, QWidget *parent = nullptr);
    ~StepScreen() override;

    // ---- references the main window hands over (not owned) ---------------
    StepOwner *OwnerForm = nullptr;
    clsCommonData *m_DevData = nullptr;
    frmComm *mComm = nullptr;

    // ---- identity ------------------------------------------------------------
    // The place of the screen in the step bar (the step icons light up to it).
    virtual qint32 StepNo() const = 0;
    // The step title, translated anew on every read ("" when it has none).
    virtual QString StepName() const = 0;

    // ---- transfer screens ----------------------------------------------------
    // Starts the screen's transfer and returns when it has ended. Every other
    // screen does nothing.
    virtual void TransData() {}
    // True while the screen's transfer runs; false on every other screen.
    virtual bool TransState() const { return false; }
    // True when this screen's transfer writes to the device (the send),
    // false for the read-back and every other screen. The main window refuses
    // to close during a send and defers closing during a read-back.
    virtual bool sendsToDevice() const { return false; }

    // ---- list editor ----------------------------------------------------------
    // Which list the screen shows: 0 the write list, 1 the read list. Only
    // the list editor keeps it; on every other screen the set does nothing
    // and the read gives -1.
    virtual void setScrRWMode(qint32 lMode) { Q_UNUSED(lMode); }
    virtual qint32 ScrRWMode() const { return -1; }

    // How this screen's translate differs from the plain procedure, in
    // which every control gets Caption and Text (when it has them), its
    // fonts and its tool tip, and a grid only its fonts and tool tip.
    struct TranslateRules {
        // A grid's header row from Header: key screen & "-" & grid &
        // "-Col" & c (c = 0 .. MaxCols), with the grid's array index after
        // the grid's name when gridKeyIndex; then the grid's font from Font
        // and FontSize under screen & "-" & grid, and every row as high as
        // the first row's text needs.
        bool gridHeaders = false;
        bool gridKeyIndex = false;
        // Row labels too: cell (1, r), r = 0 .. MaxRows, from the header
        // key base & "-Col1-Row" & r, on every grid not named "vaSpread3".
        bool gridRowLabels = false;
        // A tab strip's tabs from Caption: control key & "-Tab" & t, t from
        // 1; without it a tab strip gets no Caption or Text key.
        bool tabCaptions = false;
        // Tool bars get neither Caption nor Text.
        bool skipToolBars = true;
    };

    // ---- language ------------------------------------------------------------
    // Applies the language file (oIni is open on it; neither opened nor
    // closed here) to the screen and its designed controls; every key the
    // file lacks is written into it with the current value. Keys: the
    // screen's name for its own font; screen & "-0-" & control & "-" & index
    // (0 outside a control array) for each control; grid headers in section
    // Header (see translateRules).
    void translate(clsINI &oIni) override;

    // ---- controls ---------------------------------------------------------------
    // The designed controls in design order (owned by the screen).
    QList<QObject *> designedControls() const override;
    // The control table: widgets keyed by name & array index as text (""
    // outside an array), in the order they were added; a control whose key
    // is taken already is left out (the first keeps it).
    QList<QWidget *> controls() const;
    // The control of that name and index (-1: not in an array) from the
    // control table; nullptr when there is none. Owned by the screen.
    QWidget *control(const QString &name, qint32 index = -1) const;
    // The button function key fkey (1..12) presses; nullptr when unmapped.
    QAbstractButton *functionKeyButton(qint32 fkey) const;

    // Presses function key fkey: commits pending edits, then runs the
    // key's handler (or clicks its button), when the button is enabled and
    // visible on the screen or the key runs even without. True when it ran.
    bool pressFunctionKey(qint32 fkey);
    // Commits the entry field that has the focus when its text was edited
    // since its last commit, and any grid editor open on the screen.
    void commitPendingEdits();
    // Hands the first of urls to OwnerForm->CheckCommand when it is a local
    // file (the others are ignored). True when it was handed over; false,
    // nothing done, without an owner or when the first is no local file.
    bool handOverDroppedFiles(const QList<QUrl> &urls);
    // The path of the first item of a drag when it is a local file; empty
    // otherwise (text, a web address first, nothing).
    static QString droppedFile(const QMimeData *data);
    // The one handling of a file drag for every surface that takes files
    // (the screens' and the main window's header): a drag entering or moving
    // is accepted only when droppedFile() finds a file in it, and a drop of
    // one hands that file to `open`. True when event was one of these three
    // (it is then handled: the caller's filter stops it); false for any
    // other event, which is left alone.
    static bool handleFileDrop(QEvent *event, const std::function<void(const QString &)> &open);
    // The same handling for any kind of drag: `taken` names what a drag
    // carries that the surface takes ("" when it takes nothing of it), and a
    // drop of something taken hands that name to `open`.
    static bool handleDrop(QEvent *event, const std::function<QString(const QMimeData *)> &taken,
                           const std::function<void(const QString &)> &open);

signals:
    void ToNextPage(qint32 idx);
    void SubTitleChange(const QString &sTitle);

protected:
    virtual TranslateRules translateRules() const;

    // Registers a designed control: names it (ControlName), adds it to the
    // designed controls and, when it is a widget whose key is free, to the
    // control table. The control named "Logo" opens the about box on a
    // click. Returns ctl.
    QObject *registerControl(QObject *ctl, const QString &name, qint32 index = -1);
    template <class T>
    T *addControl(T *ctl, const QString &name, qint32 index = -1)
    {
        registerControl(ctl, name, index);
        return ctl;
    }

    // When a function key may run: only while its button is enabled and
    // visible, or whatever the button's state (where the handler itself
    // decides, as a send that checks before it tests its permission).
    enum class KeyPolicy { WhenEnabled, EvenWhenDisabled };
    // Function key fkey (1..12) presses button b: runs handler, or clicks b
    // when there is none; nullptr for b and no handler unmaps the key.
    void setFunctionKey(qint32 fkey, QAbstractButton *b, std::function<void()> handler = {},
                        KeyPolicy policy = KeyPolicy::WhenEnabled);

    // A function-key button of the row: Command1(fkey) with its designed
    // caption, registered, its click and its key both running handler(fkey)
    // (the key with policy). Owned by the screen.
    QPushButton *addKeyButton(qint32 fkey, const QString &caption, std::function<void(qint32)> handler,
                              KeyPolicy policy = KeyPolicy::WhenEnabled);
    // Puts page (the screen's own controls) above the button row: 100 twips
    // in from the left, top and right, 700 up from the bottom. A screen too
    // small for it leaves the page where it was.
    static void placeAboveButtonRow(QWidget *page, qint32 lHeight, qint32 lWidth);

    // An entry field of the screen: commit runs when the field loses the
    // focus after its text was edited, and on Enter (always; the key goes
    // no further); gaining the focus selects the whole text. commit should
    // end by writing the stored value back into the field.
    void addEntryField(QLineEdit *field, std::function<void()> commit);
    // F6 -> Command1(6) (unless withBack is false: the start screen has no
    // back), F7 -> Command1(7), F10 -> Command1(10), for those of them the
    // control table holds.
    void mapStandardKeys(bool withBack = true);

    // Tab visits the controls of order one after the other (the first
    // keeps its place in the chain; null entries and controls that take no
    // focus are passed over), for
    // screens whose reading order is not the order the controls were made.
    static void chainTabOrder(const QList<QWidget *> &order);

    // Files dropped on target (the screen itself or one of its controls) go
    // to the owner.
    void acceptFileDrops(QWidget *target);

    // Places the screen's controls for an inner size of lHeight x lWidth
    // twips. The plain layout is the button row and the logo
    // (arrangeButtonsEx); screens with controls of their own override it and
    // call it where their layout needs it.
    virtual void layoutScreen(qint32 lHeight, qint32 lWidth);

    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void translateGrid(clsINI &ini, QTableWidget *grid, const TranslateRules &rules);

    QList<QPointer<QObject>> m_designed;
    QList<QPair<QString, QPointer<QWidget>>> mCtrls;
    struct KeyEntry {
        QPointer<QAbstractButton> button;
        std::function<void()> handler;
        KeyPolicy policy = KeyPolicy::WhenEnabled;
    };
    QMap<qint32, KeyEntry> m_keys;
    struct EntryField {
        QPointer<QLineEdit> field;
        std::function<void()> commit;
    };
    QList<EntryField> m_fields;
    bool entryFieldEvent(QObject *watched, QEvent *event);
    QList<QPointer<QWidget>> m_dropTargets;
    QPointer<QWidget> m_logo;
};
