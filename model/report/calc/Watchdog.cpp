#include "Watchdog.h"

#include "OfficeProcess.h"

#include <chrono>

namespace calc {

namespace {
// How long one call into the office may take before the office is killed.
constexpr int kCallTimeoutMs = 30000;
} // namespace

Watchdog::Watchdog(OfficeProcess &office) : m_office(office), m_thread([this] { run(); }) {}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

void Watchdog::enter() { m_callStart = nowMs(); }

void Watchdog::leave() { m_callStart = 0; }

void Watchdog::run()
{
    std::unique_lock<std::mutex> l(m_mutex);
    while (!m_stop) {
        m_cv.wait_for(l, std::chrono::milliseconds(100));
        const long long s = m_callStart;
        if (s != 0 && nowMs() - s > kCallTimeoutMs && !m_fired) {
            m_fired = true;
            m_office.kill();
        }
    }
}

} // namespace calc
