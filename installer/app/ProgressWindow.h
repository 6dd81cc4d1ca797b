#pragma once
// The progress window of an extraction: the entry being extracted, a bar in
// kilobytes and Cancel. The worker thread only stores values that a timer
// here picks up, or queues calls; it never touches a widget itself.
#include <QDialog>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;

class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    // totalBytes sets the bar's range (in KB); cancel is called on Cancel
    // and on the close box.
    ProgressWindow(uint64_t totalBytes, std::function<void()> cancel);

    // Any thread.
    void setProgressKb(uint64_t kb) { m_kb = kb; }
    void setAnimation(bool on) { m_busy = on; }

public slots:
    void setCurrentName(const QString &name);

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void refresh();

    QLabel *m_name = nullptr;
    QProgressBar *m_bar = nullptr;
    QProgressBar *m_busyBar = nullptr;
    std::function<void()> m_cancel;
    std::atomic<uint64_t> m_kb{0};
    std::atomic<bool> m_busy{false};
};
