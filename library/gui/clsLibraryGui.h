#pragma once
// The members of the shared utility object that need widgets: applying the
// language file to a window (tranForm, tranSpread), window positions and
// grid column widths in the position INI, the standard dialogs, and the
// window helpers. One instance for the whole process, reached through
// gLibGui(); the state these members share (language file name, custom
// colours) stays on gLib(), so both halves always agree.
//
// Windows and controls tell the language file who they are: a window by its
// objectName, its controls by objectName and array index (ControlName),
// listed in design order by the window (DesignedWindow). Step screens among
// the controls translate themselves (Translatable). Grids are QTableWidgets
// addressed as spreadsheets (SpreadAddress).
//
// Nothing here throws; every member returns the fallback its comment names.
// Null windows and grids are ignored.
#include "DialogProvider.h"
#include "PaletteColors.h"

#include <QFont>
#include <QIcon>
#include <QString>
#include <memory>

class QTableWidget;
class QWidget;

class clsLibraryGui
{
public:
    // Hands the application palette to gLib() as the source of the system
    // colours.
    clsLibraryGui();
    ~clsLibraryGui();
    clsLibraryGui(const clsLibraryGui &) = delete;
    clsLibraryGui &operator=(const clsLibraryGui &) = delete;

    // =====================================================================
    // Window translation
    // =====================================================================

    // Applies the language file (gLib().openLangFile) to the window and its
    // designed controls; every key looked up and missing is written back
    // with the current (designed) value:
    //  - the window, under its name: Caption (only when the caption holds no
    //    "- ["), Font, FontSize, FontCharSet;
    //  - each control, under window-control-index, in design order: Font
    //    (default the control's font, or for a control without one the font
    //    of the last control that had one); FontCharSet (controls with a
    //    font); then by kind:
    //      grid (QTableWidget): SpreadHeader key & "-Col" & c for c = 0 ..
    //        MaxCols (header row), Font under window & "-" & grid (no
    //        index), FontSize and FontCharSet;
    //      tab widget: Caption window-control-t for each tab t from 0;
    //      tool bar: Caption and ToolTipText key & "-Button" & i for each
    //        action i from 1;
    //      step screen (Translatable): its translate() with the open INI;
    //      status bar: nothing more;
    //      any other: Caption when it has one (button, label without a
    //        picture, group box, menu, action);
    //    then FontSize (all but grids; default as for Font) and ToolTipText
    //    (widgets).
    // Fonts: a family the system does not have, or a size that is not a
    // positive number, leaves the control as it was. Qt fonts have no
    // character set: FontCharSet is looked up (default "128", the Japanese
    // set the program is designed in) and not applied. A window that is no
    // DesignedWindow gets only its own keys.
    void tranForm(QWidget *frmVal);

    // Replaces the text of every cell (lCol, r), r = 0 .. MaxRows, by Spread
    // window & "-" & grid & "-" & grid index & "-Col" & lCol & "-Row" & r
    // (default the cell's text). A column outside 0 .. MaxCols does nothing.
    void tranSpread(QWidget *frmVal, QTableWidget *oSpread, qint32 lCol);

    // =====================================================================
    // Position INI (programName() & "Pos.ini" in the per-user data folder,
    // created when missing); sizes and positions in pixels
    // =====================================================================

    // Section window name: WINDOWSTATE (0 normal, 1 minimised, 2 maximised);
    // for a normal window also LEFT, TOP (frame position), WIDTH, HEIGHT, and
    // SPLITLEFT from the window's property "SplitLeft" when it has one.
    void saveFormSize(QWidget *oForm);
    // Reads them back (the current values as defaults; nothing is written),
    // moves a window whose left or top edge would lie more than 10 pixels
    // off the available screen to the middle, a fifth down, then applies
    // the state.
    void loadFormSize(QWidget *oForm);
    // Section holder & "-" & grid (ControlName::holderName): ColWidth & c =
    // width of column c, c = 0 .. MaxCols (0 the row-header column).
    void saveColWidth(QTableWidget *oSpread);
    // Applies the stored widths (current widths as defaults; nothing is
    // written).
    void loadColWidth(QTableWidget *oSpread);

    // =====================================================================
    // Standard dialogs, run through dialogProvider()
    // =====================================================================

    static inline const QString DefaultOpenTitle = QStringLiteral("ファイルを選択");
    static inline const QString DefaultSaveTitle = QStringLiteral("名前を付けて保存");
    static inline const QString DefaultFilter = QStringLiteral("すべてのファイル(*.*)") + QChar(0) + QStringLiteral("*.*");
    static constexpr qint32 DefaultFileFlags = 530436;

    // Tests hand in their own provider (not owned); null restores Qt's
    // dialogs.
    void setDialogProvider(DialogProvider *provider);
    DialogProvider &dialogProvider();

    // The file chosen to open, or "" on cancel. sFilter: description NUL
    // patterns NUL ... (FileDialogFilter), the first pair preselected. The
    // dialog opens in sIniFolder, or the program's own folder when that is
    // "". lFlags: 4096 (file must exist) limits the choice to existing files;
    // the other bits have no counterpart here.
    QString showFileOpen(QWidget *hwnd, const QString &sTitle = DefaultOpenTitle,
                         const QString &sFilter = DefaultFilter, const QString &sIniFolder = QString(),
                         qint32 lFlags = DefaultFileFlags);
    // The file name chosen to save under, or "" on cancel; sDefFileName is
    // proposed. With sDefExt not empty, a name typed without an extension
    // takes the extension of the filter chosen ("*.xls" -> ".xls"), or
    // sDefExt when that filter names none ("*.*"). lFlags: 2 asks before
    // replacing an existing file.
    QString showFileSave(QWidget *hwnd, const QString &sTitle = DefaultSaveTitle,
                         const QString &sDefFileName = QString(), const QString &sFilter = DefaultFilter,
                         const QString &sIniFolder = QString(), qint32 lFlags = DefaultFileFlags,
                         const QString &sDefExt = QString());
    // The folder chosen, opening on strPath; strPath itself on cancel.
    QString showFolderSelect(QWidget *hwnd, const QString &strTitle, const QString &strPath);
    // The colour chosen (a colour value); lDefColor on cancel. The 16
    // custom colours (gLib().CustomColors()) are offered and the user's
    // changes to them kept for the rest of the run.
    quint32 showColorSelect(QWidget *hwnd, quint32 lDefColor);
    // A font dialog starting from the arguments. On OK they receive the
    // choice (size in points, 8..24; bold for a weight above medium) and the
    // result is the family chosen; on cancel they stay and the result is
    // FontName. FontColor and CharaSet have no counterpart in Qt's dialog
    // and are left as they are.
    QString showFontSelect(QWidget *nHwnd, QString &FontName, qint32 &FontSize, quint32 &FontColor,
                           qint32 &CharaSet, bool &FontBold, bool &FontItalic, bool &FontStrikethrough,
                           bool &FontUnderline);
    // showFontSelect on oFont's values; the choice is written back into
    // oFont, which is returned.
    QFont showFontSelectByStdFont(QWidget *nHwnd, QFont &oFont, quint32 &FontColor);
    // A message box (see DialogProvider::askMessage for Buttons and the
    // answer); HelpFile, Context and lTimer are accepted and not used. 0
    // when the box could not be shown.
    qint32 showMessage(const QString &Prompt, qint32 Buttons = 0, const QString &Title = QString(),
                       const QString &HelpFile = QString(), qint32 Context = 0, QWidget *frmOwner = nullptr,
                       qint32 lTimer = 0);

    // =====================================================================
    // Window helpers
    // =====================================================================

    // Makes a fixed-size window sizable with minimise and maximise buttons
    // (a visible window is shown again after its flags change).
    void win32SetBoderStyleSizable(QWidget *hwnd);
    // Nothing to do: every window here can take an opacity.
    void win32SetLayerdWindow(QWidget *hwnd);
    // Window opacity alpha / 255 (alpha taken as 0..255). Without a
    // compositor the desktop may show it opaque.
    void win32SetAlpha(QWidget *hwnd, qint32 alpha);
    // Raises and activates the window; position and size stay.
    void setTopWindow(QWidget *hwnd);
    // Puts the window into (bTop) or out of the always-on-top band, then
    // raises and activates it.
    void setAllwayTopWindow(QWidget *hwnd, bool bTop);
    // Asks for the window to become the active one (the desktop may refuse).
    void setActiveWindow(QWidget *hwnd);
    // Lowers the window to the bottom of the stacking order.
    void setBottomWindow(QWidget *hwnd);
    // Minimises the window again only when it is minimised already, so
    // nothing visible changes.
    void setMinimizeWindow(QWidget *hwnd);
    // Restores the window from minimised or maximised and activates it.
    void setNomalWindow(QWidget *hwnd);
    // The mouse cursor in screen pixels (moving it may be refused by the
    // desktop, Wayland for one).
    void win32setCursorPos(qint32 lX, qint32 lY);
    void win32getCursorPos(qint32 &lX, qint32 &lY);
    // The desktop's icon for the file into PIC; false, PIC untouched, when
    // the file does not exist.
    bool getIcon(const QString &FNAME, QIcon &PIC);

private:
    PaletteColors m_palette;
    std::unique_ptr<DialogProvider> m_qtDialogs;
    DialogProvider *m_dialogs = nullptr;
};

// The one clsLibraryGui of the process, created on first use.
clsLibraryGui &gLibGui();

// showFolderSelect without an owner's object: the folder chosen, or start.
QString browseForFolder(QWidget *owner, const QString &title, const QString &start);
