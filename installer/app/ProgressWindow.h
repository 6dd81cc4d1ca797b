#pragma once
// The progress window of an extraction: the entry being extracted, a bar in
// kilobytes and Cancel. The worker thread never touches it: it reports into
// a Feed, which a timer here reads.
#include <QDialog>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class QLabel;
class QProgressBar;

class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    // What the worker reports: written from any thread, read by the window.
    // It lives apart from the window, so that the worker can report before
    // the window is built (and the window then shows the latest values). A
    // name goes to the window once per refresh however many came meanwhile.
    class Feed
    {
    public:
        void setKb(uint64_t kb) { m_kb = kb; }
        void setBusy(bool on) { m_busy = on; }
        void setName(const QString &name)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_name = name;
            m_fresh = true;
        }
        uint64_t kb() const { return m_kb; }
        bool busy() const { return m_busy; }
        // The name reported since the last call; false when there is none.
        bool takeName(QString &name)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_fresh)
                return false;
            name = m_name;
            m_fresh = false;
            return true;
        }
        // Back to a blank window's values.
        void reset()
        {
            m_kb = 0;
            m_busy = false;
            std::lock_guard<std::mutex> lock(m_lock);
            m_name.clear();
            m_fresh = false;
        }

    private:
        std::atomic<uint64_t> m_kb{0};
        std::atomic<bool> m_busy{false};
        std::mutex m_lock;
        QString m_name;
        bool m_fresh = false;
    };

    // totalBytes sets the bar's range (in KB); cancel is called on Cancel
    // and on the close box; feed (which must outlive the window) supplies
    // the name, the position and the animation.
    ProgressWindow(uint64_t totalBytes, std::function<void()> cancel, Feed &feed);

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
    Feed &m_feed;
};
