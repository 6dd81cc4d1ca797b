#pragma once
// Data's main flow: pick the archive (its own file or one named on the
// command line), read the configuration block, find the archive, ask the
// start question, check the CRC-32, resolve and create the destination and
// run the extraction worker while the progress window shows.
#include "installer/InstallerUi.h"
#include "installer/SfxConfig.h"

#include <string>
#include <vector>

class DataInstaller
{
public:
    // Exit codes of run().
    static constexpr int kSuccess = 0;   // every entry extracted, nothing failed
    static constexpr int kFailure = 1;   // something failed (the reason was shown or logged)
    static constexpr int kCancelled = 2; // the user said no or cancelled

    explicit DataInstaller(InstallerUi &ui) : m_ui(ui) {}

    // words = argv[1..]; ownFile is what is read when no archive is named
    // (the running program: "/proc/self/exe"), ownPath its real path (for
    // the folder it lies in). Returns one of the exit codes above.
    int run(const std::vector<std::string> &words, const std::string &ownFile = "/proc/self/exe",
            const std::string &ownPath = {});

    // What the run settled on (for tests and the caller): the destination
    // folder, the configuration block when one was read, and the paths
    // written for delete after run.
    const std::string &destination() const { return m_destination; }
    bool hadConfig() const { return m_hadConfig; }
    const SfxConfig &config() const { return m_config; }
    const std::vector<std::string> &extractedFiles() const { return m_extracted; }

private:
    InstallerUi &m_ui;
    std::string m_destination;
    bool m_hadConfig = false;
    SfxConfig m_config;
    std::vector<std::string> m_extracted;
};
