#pragma once
// The Data program's side of InstallerUi: message boxes, the questions, the
// progress window and the CRC-check window. Calls from the worker thread
// are carried over to the GUI thread; every message also goes to stderr.
// Where no one can see a window (Qt's offscreen platform) no box is shown:
// a question then takes its default answer, so an unattended run never
// waits for ever.
#include "installer/InstallerUi.h"
#include "installer/app/ProgressWindow.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QDialog;
class QProgressBar;

class QtInstallerUi : public InstallerUi
{
public:
    QtInstallerUi();
    ~QtInstallerUi() override;

    void message(const std::string &text, Icon icon, const std::string &caption) override;
    void logError(const std::string &text) override;
    bool askOkCancel(const std::string &text, const std::string &caption) override;
    bool askYesNo(const std::string &text, const std::string &caption) override;
    bool askDestination(std::string &destination, const std::string &baseName,
                        const std::string &archiveFolder) override;
    int askReplace(const ReplaceRecord &record, bool &setNewerOnly) override;
    bool askRetry(const std::string &path, int err) override;
    int runWithProgress(const std::function<int()> &work, uint64_t total,
                        const std::function<void()> &cancel) override;
    void currentName(const std::string &path) override;
    void progressKb(uint64_t kb) override;
    void animation(bool on) override;
    void closeProgress() override;
    void crcCheckBegin(uint64_t total) override;
    void crcCheckStep(uint64_t done) override;
    void crcCheckEnd() override;
    void openFolder(const std::string &folder) override;

    // The system-error box: the system's text for err (after prefix) with
    // buttons and the error icon; returns the button pressed. Shows
    // nothing and returns QMessageBox::NoButton for err 0 or where no one
    // can see it.
    int systemErrorBox(int err, int buttons, const std::string &prefix = {});

    // Shows the windows even where no one can see them (Qt's offscreen
    // platform), for tests that answer them.
    void setShowWindows(bool on) { m_showWindows = on; }

private:
    bool windowsVisible() const;
    bool m_showWindows = false;
    // The progress window while one is open; used on the GUI thread only.
    ProgressWindow *m_progress = nullptr;
    ProgressWindow::Feed m_feed;
    // The receiver of calls the worker queues for the GUI thread: those
    // still queued when this object goes are dropped with it.
    std::unique_ptr<QObject> m_gui;
    std::unique_ptr<QDialog> m_crcWindow;
    QProgressBar *m_crcBar = nullptr;
    QElapsedTimer m_crcEvents; // since the CRC window last handled its messages
};
