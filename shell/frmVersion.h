#pragma once
// The about box the logo of every step screen opens: the splash picture,
// the program's version and the version notes of the three data folders,
// and two things found nowhere else: the reset of the per-user data folder
// and the switch between the Japanese and the English language file.
//
// The reset goes through the main window (StepOwner::refreshUserData), which
// refuses it while a transfer runs or a file loads and tells the user why.
// The language switch runs when something is dropped on Label1 (the label
// drags itself when pressed and moved); a click on the label does nothing.
// After a switch this box and the main window are translated again and
// the main window shows its step again, which never restarts a transfer.
// The switch lasts for this run only: nothing stores it.
//
// Texts pass through the language file under the window name "frmVersion".
// Runs on the GUI thread; nothing throws.
#include "library/gui/DesignedWindow.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class StepOwner;

class frmVersion : public QDialog, public DesignedWindow
{
    Q_OBJECT
public:
    // Makes the box (loaded: picture, version line, data versions,
    // translated), owned by Owner, hidden. Owner may be nullptr: then the
    // reset and the refresh after a switch have nobody to ask and are
    // skipped.
    explicit frmVersion(StepOwner *Owner);
    ~frmVersion() override;

    // Shows the box modally over Owner and returns when it has closed.
    static void showModal(StepOwner *Owner);

    // ---- the language switch ---------------------------------------------
    enum class LangSwitch { None, ToEnglish, ToJapanese };
    // Which switch is offered for the language file in use (its name
    // compared without regard to case) when langFolder holds the files it
    // holds (also found without regard to case): "jp.txt" in use and an
    // "en.txt" there offers English; "en.txt" in use and a "jp.txt" there
    // offers Japanese; anything else nothing.
    static LangSwitch offeredSwitch(const QString &langFile, const QString &langFolder);
    // The question for a switch ("JP -> EN?", "EN -> JP?"; "" for None) and
    // the language file it sets ("en.txt", "jp.txt").
    static QString question(LangSwitch s);
    static QString targetFile(LangSwitch s);
    // What a drop on Label1 does: asks the question offered (title
    // "Language", Yes and No) and on Yes switches, translates this box and
    // the owner again and has the owner show its step again. True when it
    // switched.
    bool Label1_DragDrop();

    // ---- the data-folder reset -------------------------------------------
    // Command1(1): asks (DoUserDataInitialize), and on Yes resets the data
    // folder through the owner and, when that succeeded, says so
    // (InitedDataFolder). Picture1's click does the same without the
    // closing message. True when the folder was reset.
    bool Command1_Click(int index);
    bool Picture1_Click();

    // ---- what the box shows ------------------------------------------------
    QString versionLine() const;
    QString dataVersions() const;
    // The data-version text: each heading, then the file's text (cp932,
    // at most 64 KiB of it; a missing file shows a translated note).
    static QString readDataVersions();

    QList<QObject *> designedControls() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool resetDataFolder(bool tellDone);
    void layoutControls();

    // The owner, as long as its window is there.
    StepOwner *owner() const { return m_ownerWindow ? m_owner : nullptr; }
    StepOwner *m_owner = nullptr;
    QPointer<QWidget> m_ownerWindow;
    QLabel *Picture1 = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QMap<int, QPushButton *> Command1;
    QPoint m_pressAt;
    bool m_pressed = false;
};
