#pragma once
// Kills the office when one call into it takes longer than the call time
// limit, so a stuck office cannot hang the program; the call then fails
// like any other. A thread of its own watches the call in progress.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace calc {

class OfficeProcess;

class Watchdog
{
public:
    explicit Watchdog(OfficeProcess &office);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // A call starts and ends.
    void enter();
    void leave();
    // True once the office was killed for a call that took too long.
    bool fired() const { return m_fired; }

private:
    OfficeProcess &m_office;
    std::atomic<long long> m_callStart{0};
    std::atomic<bool> m_fired{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    std::thread m_thread;

    void run();
};

} // namespace calc
