#pragma once
// Data's main flow: pick the archive (its own file or one named on the
// command line), read the configuration block, find the archive, ask the
// start question, check the CRC-32, ask for (unless "/h" or the block says
// not to), resolve and create the destination, run the extraction worker
// while the progress window shows, then run the program the block names
// (and delete what was extracted) or open the folder.
#include "installer/InstallerUi.h"
#include "installer/SafeFiles.h"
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
    // folder, the configuration block when one was read, the paths written
    // (when a program is set) and the program started ("" when none).
    const std::string &destination() const { return m_destination; }
    bool hadConfig() const { return m_hadConfig; }
    const SfxConfig &config() const { return m_config; }
    const std::vector<std::string> &extractedFiles() const { return m_extracted; }
    const std::string &programRun() const { return m_programRun; }

private:
    // The run itself, up to the clean-up of the temporary folder.
    int extract(const std::vector<std::string> &words, const std::string &ownFile, const std::string &ownPath);
    enum class FolderState { Ready, Cancelled, Failed };
    // Makes sure the destination d is a folder, creating it (after the
    // question unless noQuestions). Failed sets problem to what to tell.
    FolderState prepareFolder(const std::string &d, bool noQuestions, std::string &problem);
    // Checks and starts the program field's program from d; false (told or
    // logged) when it was refused or could not start.
    bool runProgram(const std::string &program, const std::string &d, bool wait);

    InstallerUi &m_ui;
    std::string m_destination;
    bool m_hadConfig = false;
    // The program left something running when the wait for it ended.
    bool m_programLeftRunning = false;
    SfxConfig m_config;
    std::vector<std::string> m_extracted;
    std::vector<SafeFiles::FileId> m_extractedIds;
    std::string m_programRun;
    // The fresh "~" folder of a "%temp%" run ("" when none): emptied of what
    // this run extracted and removed when the run ends.
    std::string m_tempFolder;
};
