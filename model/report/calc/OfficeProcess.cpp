#include "OfficeProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace calc {

namespace {
// How long an office may take to end after terminate.
constexpr int kEndGraceMs = 5000;
} // namespace

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

OfficeProcess::~OfficeProcess() { end(Reference<css::frame::XDesktop2>()); }

bool OfficeProcess::start(const std::string &program, const std::string &pipe, QString &error)
{
    char tmpl[] = "/tmp/tarnix-lo-XXXXXX";
    if (const char *t = std::getenv("TMPDIR"); t && *t)
        m_profile = std::string(t) + "/tarnix-lo-XXXXXX";
    else
        m_profile = tmpl;
    std::vector<char> buf(m_profile.begin(), m_profile.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        error = QStringLiteral("no private folder for the office: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        m_profile.clear();
        return false;
    }
    m_profile = buf.data();
    const std::string profileUrl = "file://" + m_profile;
    std::vector<std::string> args = {program,        "--headless",   "--invisible",   "--nologo",
                                     "--nodefault",  "--norestore",  "--nolockcheck", "--nofirststartwizard",
                                     "-env:UserInstallation=" + profileUrl,
                                     "--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext"};
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Number formats are written in the C locale, whatever the user's.
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    env.emplace_back("LC_ALL=C.UTF-8");
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &fa, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        error = QStringLiteral("cannot start %1: %2")
                    .arg(QString::fromLocal8Bit(program.c_str()), QString::fromLocal8Bit(std::strerror(rc)));
        removeProfile();
        return false;
    }
    m_pid = pid;
    return true;
}

bool OfficeProcess::exited() const
{
    const pid_t p = m_pid;
    if (p <= 0)
        return true;
    siginfo_t info{};
    return ::waitid(P_PID, id_t(p), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == p;
}

bool OfficeProcess::othersAlive() const
{
    const pid_t p = m_pid;
    if (p <= 0)
        return false;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || std::stol(name) == p)
            continue;
        FILE *f = std::fopen((e.path() / "stat").c_str(), "r");
        if (!f)
            continue;
        char buf[512] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        // pid (comm) state ppid pgrp ...; comm may hold blanks, so read
        // after the last ')'.
        const char *close = std::strrchr(buf, ')');
        if (n == 0 || !close)
            continue;
        char state = 0;
        long ppid = 0, pgrp = 0;
        if (std::sscanf(close + 1, " %c %ld %ld", &state, &ppid, &pgrp) == 3 && pgrp == p)
            return true;
    }
    return false;
}

void OfficeProcess::kill()
{
    const pid_t p = m_pid;
    if (p > 0)
        ::kill(-p, SIGKILL);
}

void OfficeProcess::end(const Reference<css::frame::XDesktop2> &desktop)
{
    const pid_t p = m_pid;
    if (p <= 0)
        return;
    if (desktop.is()) {
        try {
            desktop->terminate();
        } catch (...) {
            // The bridge is gone already: the group is killed below.
        }
    }
    // Without a connection there is nobody to ask: end it at once.
    const long long grace = desktop.is() ? nowMs() + kEndGraceMs : 0;
    while (nowMs() < grace && !(exited() && !othersAlive()))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(-p, SIGKILL);
    for (const long long until = nowMs() + kEndGraceMs; othersAlive() && nowMs() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::waitpid(p, nullptr, 0);
    m_pid = -1;
    removeProfile();
}

void OfficeProcess::removeProfile()
{
    if (m_profile.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_profile, ec);
    m_profile.clear();
}

} // namespace calc
