#pragma once
// What the two confirmation screens (Normal/Compatible and Simple R/W) do
// alike: the status line with the port list and the connection check (F5),
// the key row (send F1, export F3, back F6, save F8, exit F10), and the
// send, save and export flows.
//
// - Every showing takes the send permission away and shows the status text
//   in the ordinary colour; only a connection check made since gives it
//   back. A check that fails because the port does not open says why on the
//   status line.
// - Send, save and export ask the screen's overlap check first (a screen may
//   let export go without it); send then needs the permission.
// - A save or an export that fails says why; a cancelled dialog says
//   nothing. Save and export raise ToNextPage with their code either way.
// - After every dialog the screen opens (file dialog, message box, the
//   details view, the report export, which disables the main window for an
//   Excel report) the focus is back on the screen, so the function keys
//   work at once.
//
// What differs between the screens are the hooks below; the grids and tabs
// are the screen's own.
#include "shell/contract/StepScreen.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class ReportExport;
class ActivationWatch;
class SpreadGrid;

class ConfirmationScreen : public StepScreen
{
    Q_OBJECT
public:
    ~ConfirmationScreen() override;

    // The report export as the screen uses it: the save dialog's filter
    // (description NUL pattern pairs) and the writer, which returns false
    // with the reason in *why.
    struct ReportWriter {
        std::function<QString()> filter;
        std::function<bool(const QString &sFileName, QString *why)> write;
    };
    void setReportWriter(ReportWriter writer)
    {
        m_report = std::move(writer);
        m_export.reset();
    }
    // The program's report export (shared by both screens; it shows the
    // progress window and disables the main window for an Excel report).
    // Without one the screen makes a plain one of its own at the first
    // export.
    void setReportExport(std::shared_ptr<ReportExport> report);
    // The report export handed over (or made at the first export); nullptr
    // while there is none or a writer of another kind was set.
    ReportExport *reportExport() const { return m_export.get(); }

    // The shared designed controls (owned by the screen).
    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command2 = nullptr;
    QMap<int, QPushButton *> Command1;
    QLabel *Logo = nullptr;

    // The handlers of the key row and of the connection check.
    void Command1_Click(int index);
    void Command2_Click();

protected:
    ConfirmationScreen(const QString &screenName, QWidget *parent);

    // ---- building (the screen calls these in its designed order) ---------
    // Label2, Combo1 (the ports, the last one chosen) and Command2 (F5) in
    // panel.
    void makeStatusControls(QWidget *panel);
    // The key row and the logo. Send's key runs even while the button is
    // disabled (the send flow asks its question first); the other keys as
    // others says.
    void makeKeyRow(KeyPolicy others);

    // ---- hooks -------------------------------------------------------------
    // The overlap check before send, save or export (StepCode): true to go
    // on. A No leaves the focus on the cell found.
    virtual bool overlapAllows(qint32 command) = 0;
    // The setting file of the mode: "*.k4N", "*.k4C" or "*.k4S".
    virtual QString settingFilePattern() const = 0;
    // The register-map details of what the screen shows (F2).
    virtual void showDetails() = 0;
    // The control that takes the focus after a dialog when the one that
    // had it is gone.
    virtual QWidget *focusHome() const = 0;

    // ---- for the screens ---------------------------------------------------
    // The showing's part of the shared controls: status text, send off,
    // export on, the port of the last check.
    void resetConnectionStatus();
    // Runs the details view with the focus brought back afterwards.
    void runDetails();
    // The parent for the dialogs the screen opens.
    QWidget *dialogOwner();
    // A language text of two lines (stored with "vbCrLf") as a caption.
    static QString multiLineText(const QString &key);
    // Puts the focus back on the screen after a dialog: on had when it is
    // still there, else on focusHome(); nothing when a control of the
    // screen has it already. With activate, an inactive window is also
    // activated (without a window manager nobody else does it); without,
    // the control gets the focus when the user comes back to the window.
    void returnFocus(QWidget *had, bool activate = false);

    // Column widths that follow the grid's width (kept whenever the grid's
    // visible area changes size; room for a vertical scroll bar is always
    // kept): with fill set, that column takes what the others leave; with
    // shares, those columns split what the other columns leave in their
    // shares (which add up to 1).
    struct ColumnRule {
        int fill = 0;
        QList<QPair<int, double>> shares;
    };
    void fitColumns(SpreadGrid *grid, ColumnRule rule);
    // The Tab key walks page (in the reading order the screen gives), the
    // port list, the check, what stands beside the check, and then the key
    // row from left to right. Tab leaves a grid for the next control (the
    // arrows move between cells).
    void setReadingOrder(const QList<QWidget *> &page, const QList<QWidget *> &besideCheck = {});
    // Lays the screen out again for its present size (after a caption that
    // sizes a control changed).
    void relayout();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Remembers the focus on the screen and gives it back when it ends. It
    // activates the window again only when the program was still the one
    // the user worked in as the last dialog closed: a user who went to
    // another program during a long export is not pulled back.
    class FocusKeeper
    {
    public:
        explicit FocusKeeper(ConfirmationScreen *screen);
        ~FocusKeeper();
        FocusKeeper(const FocusKeeper &) = delete;
        FocusKeeper &operator=(const FocusKeeper &) = delete;

    private:
        QPointer<ConfirmationScreen> m_screen;
        QPointer<QWidget> m_had;
        std::unique_ptr<ActivationWatch> m_watch;
    };

private:
    void sendCommand();
    void saveCommand();
    void exportCommand();
    void tellFailure(const QString &why);
    void showConnected(bool connected);
    ReportWriter &reportWriter();
    void applyColumnRule(SpreadGrid *grid);

    ReportWriter m_report;
    std::shared_ptr<ReportExport> m_export;
    QHash<QObject *, QPair<SpreadGrid *, ColumnRule>> m_columnRules; // by viewport
};
