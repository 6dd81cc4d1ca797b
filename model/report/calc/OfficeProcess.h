#pragma once
// The office process a Calc application object starts: a headless soffice
// with a private, fresh profile folder, in a process group of its own, and
// its end on every way out (terminate, then SIGKILL to the group, the group
// reaped, the profile removed).
#include <QString>

#include <atomic>
#include <string>
#include <sys/types.h>

#include <com/sun/star/frame/XDesktop2.hpp>

namespace calc {

namespace css = com::sun::star;
using css::uno::Reference;

// Milliseconds of a steady clock.
long long nowMs();

class OfficeProcess
{
public:
    OfficeProcess() = default;
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;

    // Starts program listening on the UNO pipe `pipe`; false with the
    // reason in error.
    bool start(const std::string &program, const std::string &pipe, QString &error);
    pid_t pid() const { return m_pid; }

    // True once the started program has ended. It is not reaped until
    // end(): while it stays a zombie its process id, which is also the id
    // of the group, cannot go to another process, so a kill of the group
    // never reaches anybody else.
    bool exited() const;
    // True while the group holds a process other than the started one (the
    // office itself is a child of the starter). An office killed with its
    // starter stays a zombie until init has reaped it; it counts, so that
    // nothing of ours shows in the process table once end() returns.
    bool othersAlive() const;
    // SIGKILL to the whole group (from any thread).
    void kill();
    // Ends the office: terminate through the desktop (when we have one)
    // and wait a little; then kill whatever of the group is left, wait
    // until it has gone, and reap the starter last.
    void end(const Reference<css::frame::XDesktop2> &desktop);

private:
    // Read by the watchdog thread too.
    std::atomic<pid_t> m_pid{-1};
    std::string m_profile;

    void removeProfile();
};

} // namespace calc
