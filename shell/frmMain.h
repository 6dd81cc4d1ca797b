#pragma once
// The one main window. It owns the settings object, the serial link and its
// own log "MainForm.log" for the whole run, hosts the step screens under its
// header panel and shows one at a time, keeps the step table (which screen
// serves which step in which mode), changes the step when a screen raises
// ToNextPage, shows the step titles and the step icons (the current one
// blinks), opens setting files handed over by a second copy or dropped on a
// window, and will not close while a send runs.
//
// The step table has 51 slots, 10 x mode + step (mode 0 Normal, 1 Simple
// R/W, 2 Compatible; steps 0..8). One screen may stand in several slots.
// The send step is step 5 (Simple R/W: step 7), the read-back step is step 8,
// the confirmation step is step 4 (Simple R/W: step 6).
//
// The window loads when it is first shown: splash, version check (a new
// version rebuilds the per-user data folder), library and language file,
// reference dictionary, serial link, references handed to the screens,
// language applied, step 0. Initialize ends the start.
//
// While a transfer runs (a screen's TransState is true) nothing restarts or
// interrupts it: no step change, no hand-over, RefreshForm only re-titles;
// closing is refused during a send and put off until a read-back ends.
//
// Everything runs on the GUI thread. Nothing throws; diagnostics go to
// MainForm.log. The user is told in a message box when the data folder
// could not be refreshed.
#include "library/clsLog.h"
#include "library/gui/DesignedWindow.h"
#include "model/clsCommonData.h"
#include "shell/contract/StepOwner.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QTimer;
class StepScreen;
class frmComm;

class frmMain : public QWidget, public DesignedWindow, public StepOwner
{
    Q_OBJECT
public:
    static constexpr qint32 kSlotCount = 51;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- owned for the whole run ---------------------------------------------
    // The settings object every screen works on.
    clsCommonData m_DevData;
    // The serial link; made at load (nullptr before), owned by this window.
    frmComm *mComm = nullptr;
    // "MainForm.log" in the Log folder of the per-user data folder.
    clsLog mLog;

    // ---- step table -------------------------------------------------------------
    // Puts screen into slot (0..50; others are ignored, as is nullptr). The
    // window takes ownership of the screen and hosts it, hidden; one screen
    // may be put into several slots. Screens put in after the load get the
    // references at once.
    void setStepScreen(qint32 slot, StepScreen *screen);
    // The screen of slot; nullptr for an empty slot or one outside 0..50.
    StepScreen *stepScreen(qint32 slot) const;

    // ---- start ----------------------------------------------------------------
    // Applies the language file to the window and, through their
    // translate, to every step screen; the caption keeps the version after
    // the title. At load and after a language switch.
    void translateWindow() override;
    // The end of the start: opens a setting file named on the command line
    // (mdlMain::commandLine()), closes the splash and gives the start
    // screen the focus.
    void Initialize();

    // ---- owner interface ----------------------------------------------------------
    // Opens the setting file sCommand names (double quotes removed) and shows
    // the confirmation step of its mode. Refused, with a line in MainForm.log
    // and the settings untouched, when no such file exists (no line; but a
    // missing name ending in .k4N, .k4S or .k4C is told to the user), while a
    // transfer runs, while a file loads, or when the file is not a setting
    // file this program reads (the current step stays).
    void CheckCommand(const QString &sCommand) override;
    // Shows the current step again, hidden and shown so that the screen
    // refreshes itself, with fresh titles. Never starts a transfer; while one
    // runs only the titles are renewed.
    void RefreshForm() override;
    // The register-map views and the about box (frmVersion: modal; opened
    // while a transfer runs, it returns at once so the transfer goes on).
    void ShowTrigger(bool bSimple = false) override;
    void ShowTable(bool bSimple = false) override;
    void ShowCompCode() override;
    void ShowReadTrigger() override;
    void ShowVersion() override;
    QWidget *ownerWindow() override { return this; }

    // ---- the per-user data folder ---------------------------------------------------
    // Why the data folder may not be reset now ("" when it may): a transfer
    // runs, a setting file loads, or a refresh runs already.
    QString busyReason() const override;
    // Refreshes the per-user data folder (mdlMain::initUserData) unless
    // busyReason() says why not. A refusal or a failure is told to the user
    // in a message box (during the start, once the splash has gone) and
    // makes the exit leave the stored version alone, so the next start
    // tries again; a refresh that succeeds lets the exit store it.
    // Returns true when the refresh succeeded.
    bool refreshUserData() override;

    // ---- state ----------------------------------------------------------------------
    // The slot now shown: 10 x mode + step.
    qint32 NowIndex() const { return mNowIndex; }
    // True from the load until Initialize has ended.
    bool isLoading() const { return bLoading; }
    // True while any screen's transfer runs; sendRunning only for a send (a
    // screen that says it sends, or stands in a send slot), which also
    // blocks closing.
    bool transferRunning() const;
    bool sendRunning() const;
    // The header as shown: the step title, the mode text, the sub-title, and
    // the picture of step icon i (0..6): "gray", "green" or "orange" ("" for
    // another index).
    QString stepTitle() const;
    QString modeText() const;
    QString subTitle() const;
    QString stepIconName(qint32 i) const;

    QList<QObject *> designedControls() const override;

    // The step, by slot step, that shows a file of the mode: 4, or 6 in
    // Simple R/W mode (the confirmation step); and the send step: 5, or 7.
    static qint32 confirmationStep(qint32 lMode);
    static qint32 sendStep(qint32 lMode);

    // The first show loads the window (see above) before it appears.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Show { StartTransfer, NoTransfer };
    enum class RegisterPage { None, Trigger, Table };
    void showRegisterPages(RegisterPage page, bool bSimple);
    void Form_Load();
    void ChangeStep(qint32 step, Show how = Show::StartTransfer);
    void showTitles(StepScreen *screen, qint32 step);
    void focusScreen(StepScreen *screen);
    void tellRefreshFailure(const QString &why);
    void BackStep();
    void onToNextPage(StepScreen *sender, qint32 idx);
    void onSubTitleChange(StepScreen *sender, const QString &sTitle);
    void Timer1_Timer();
    void Timer2_Timer();
    void iconClicked(qint32 index);
    void setIcon(qint32 i, const QString &name);
    void placeScreens();
    void layoutHeader();
    void unload();
    QList<StepScreen *> screens() const;
    StepScreen *currentScreen() const;
    QString modeName() const;
    QString tick() const;

    std::array<QPointer<StepScreen>, kSlotCount> m_steps{};
    qint32 mNowIndex = 0;
    qint32 m_currentStep = 0;
    bool bFlick = false;
    QDateTime dtStart;
    bool bLoading = false;
    qint32 m_iconClicks = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closePending = false;
    bool m_checking = false;
    // False after a refresh of the data folder that failed: the exit must
    // not store the version over it.
    bool m_storeVersion = true;
    // The register-map pages: one is open, and the page it asked for next.
    bool m_pagesOpen = false;
    RegisterPage m_pageAsked = RegisterPage::None;
    bool m_pageSimple = false;

    QWidget *picPanel = nullptr;
    QMap<qint32, QLabel *> Image1;
    QMap<qint32, QLabel *> Label1;
    QMap<qint32, QLabel *> Label2;
    QLabel *Label3 = nullptr;
    QLabel *lSubTitle = nullptr;
    QMap<qint32, QFrame *> Shape1;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QMap<qint32, QString> m_iconNames;
    QList<QObject *> m_designed;
};
