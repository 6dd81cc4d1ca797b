#include "installer/app/QtInstallerUi.h"

#include "installer/lha/FileTime.h"
#include "installer/InstallerTexts.h"
#include "installer/app/DestinationDialog.h"
#include "installer/app/ProgressWindow.h"
#include "installer/app/ReplaceDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Runs f on the GUI thread and waits for it.
template <typename F>
void onGuiThread(F f)
{
    if (QThread::currentThread() == qApp->thread())
        f();
    else
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

QMessageBox::Icon boxIcon(InstallerUi::Icon icon)
{
    switch (icon) {
    case InstallerUi::Icon::Error: return QMessageBox::Critical;
    case InstallerUi::Icon::Warning: return QMessageBox::Warning;
    case InstallerUi::Icon::Question: return QMessageBox::Question;
    case InstallerUi::Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

void toStderr(const std::string &caption, const std::string &text)
{
    std::string oneLine = text;
    for (char &c : oneLine)
        if (c == '\n')
            c = ' ';
    std::fprintf(stderr, "Data: %s: %s\n", caption.c_str(), oneLine.c_str());
}

} // namespace

QtInstallerUi::QtInstallerUi() : m_gui(std::make_unique<QObject>()) {}
QtInstallerUi::~QtInstallerUi() = default;

bool QtInstallerUi::windowsVisible() const
{
    const QString p = QGuiApplication::platformName();
    return m_showWindows || (p != QLatin1String("offscreen") && p != QLatin1String("minimal"));
}

void QtInstallerUi::message(const std::string &text, Icon icon, const std::string &caption)
{
    toStderr(caption, text);
    if (!windowsVisible())
        return;
    onGuiThread([&] {
        QMessageBox box(boxIcon(icon), q(caption), q(text), QMessageBox::Ok, m_progress);
        box.exec();
    });
}

void QtInstallerUi::logError(const std::string &text)
{
    toStderr(InstallerTexts::kCaption, text);
}

bool QtInstallerUi::askOkCancel(const std::string &text, const std::string &caption)
{
    if (!windowsVisible()) {
        toStderr(caption, text + " (no one to ask: OK)");
        return true;
    }
    bool ok = false;
    onGuiThread([&] {
        QMessageBox box(QMessageBox::Question, q(caption), q(text), QMessageBox::Ok | QMessageBox::Cancel);
        ok = box.exec() == QMessageBox::Ok;
    });
    return ok;
}

bool QtInstallerUi::askYesNo(const std::string &text, const std::string &caption)
{
    if (!windowsVisible()) {
        toStderr(caption, text + " (no one to ask: Yes)");
        return true;
    }
    bool yes = false;
    onGuiThread([&] {
        QMessageBox box(QMessageBox::Question, q(caption), q(text), QMessageBox::Yes | QMessageBox::No);
        yes = box.exec() == QMessageBox::Yes;
    });
    return yes;
}

bool QtInstallerUi::askDestination(std::string &destination, const std::string &baseName,
                                   const std::string &archiveFolder)
{
    if (!windowsVisible()) {
        toStderr(InstallerTexts::kCaption, destination + " (no one to ask: taken as the destination)");
        return true;
    }
    bool ok = false;
    onGuiThread([&] {
        DestinationDialog dialog(q(destination), q(baseName), q(archiveFolder));
        ok = dialog.exec() == QDialog::Accepted;
        if (ok)
            destination = dialog.destination().toStdString();
    });
    return ok;
}

int QtInstallerUi::askReplace(const ReplaceRecord &r, bool &setNewerOnly)
{
    if (!windowsVisible()) {
        toStderr(InstallerTexts::kCaption, r.targetPath + " exists (no one to ask: not replaced)");
        return No;
    }
    int answer = Cancel;
    onGuiThread([&] {
        ReplaceDialog dialog(r, m_progress);
        dialog.exec();
        answer = dialog.answer();
        setNewerOnly = dialog.newerOnly();
    });
    return answer;
}

int QtInstallerUi::systemErrorBox(int err, int buttons, const std::string &prefix)
{
    if (err == 0)
        return QMessageBox::NoButton;
    const std::string text = prefix + InstallerTexts::systemError(err);
    toStderr(InstallerTexts::kCaption, text);
    if (!windowsVisible())
        return QMessageBox::NoButton;
    int pressed = QMessageBox::NoButton;
    onGuiThread([&] {
        QMessageBox box(QMessageBox::Critical, q(InstallerTexts::kCaption), q(text),
                        QMessageBox::StandardButtons(buttons), m_progress);
        pressed = box.exec();
    });
    return pressed;
}

bool QtInstallerUi::askRetry(const std::string &path, int err)
{
    return systemErrorBox(err, QMessageBox::Retry | QMessageBox::Cancel, path + "\n\n") == QMessageBox::Retry;
}

int QtInstallerUi::runWithProgress(const std::function<int()> &work, uint64_t total,
                                   const std::function<void()> &cancel)
{
    m_feed.reset();
    QEventLoop loop;
    int result = 0;
    // The worker starts first: building and showing the window takes as long
    // as extracting a few megabytes. What it reports meanwhile waits in the
    // feed, and what it asks waits for the loop below.
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    {
        ProgressWindow window(total, cancel, m_feed);
        m_progress = &window;
        window.show();
        loop.exec();
        worker.join();
        m_progress = nullptr;
    }
    return result;
}

void QtInstallerUi::currentName(const std::string &path)
{
    m_feed.setName(q(path));
}

void QtInstallerUi::progressKb(uint64_t kb)
{
    m_feed.setKb(kb);
}

void QtInstallerUi::animation(bool on)
{
    m_feed.setBusy(on);
}

void QtInstallerUi::closeProgress()
{
    QMetaObject::invokeMethod(
        m_gui.get(),
        [this] {
            if (m_progress)
                m_progress->hide();
        },
        Qt::QueuedConnection);
}

void QtInstallerUi::crcCheckBegin(uint64_t total)
{
    m_crcWindow = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(m_crcWindow.get());
    layout->addWidget(new QLabel(InstallerTexts::japanese() ? QStringLiteral("CRC をチェックしています...")
                                                            : QStringLiteral("CRC checking..."),
                                 m_crcWindow.get()));
    m_crcBar = new QProgressBar(m_crcWindow.get());
    m_crcBar->setRange(0, static_cast<int>(std::min<uint64_t>(total / 102400, 0x7FFFFFFF)));
    layout->addWidget(m_crcBar);
    m_crcWindow->show();
}

void QtInstallerUi::crcCheckStep(uint64_t done)
{
    if (!m_crcBar)
        return;
    // Steps come every 2 KB, far more often than a screen shows: the bar
    // moves and the window's messages are handled once per frame (drawing
    // the bar costs as much as checking a few hundred kilobytes).
    if (m_crcEvents.isValid() && m_crcEvents.elapsed() < 16)
        return;
    m_crcBar->setValue(static_cast<int>(std::min<uint64_t>(done / 102400, static_cast<uint64_t>(m_crcBar->maximum()))));
    QCoreApplication::processEvents();
    m_crcEvents.start();
}

void QtInstallerUi::crcCheckEnd()
{
    m_crcBar = nullptr;
    m_crcEvents.invalidate();
    m_crcWindow.reset();
}

void QtInstallerUi::openFolder(const std::string &folder)
{
    QApplication::beep();
    QDesktopServices::openUrl(QUrl::fromLocalFile(q(folder)));
}
