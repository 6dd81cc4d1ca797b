#include "installer/DataInstaller.h"

#include "installer/DataCommandLine.h"
#include "installer/Destination.h"
#include "installer/ExtractShared.h"
#include "installer/ExtractWorker.h"
#include "installer/lha/FileInputStream.h"
#include "installer/InstallerTexts.h"
#include "installer/lha/LhaArchive.h"
#include "installer/RunAfterExtraction.h"
#include "installer/SafeFiles.h"
#include "installer/SelfImage.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

using TextId = InstallerTexts::TextId;

} // namespace

int DataInstaller::run(const std::vector<std::string> &words, const std::string &ownFile, const std::string &ownPath)
{
    m_tempFolder.clear();
    m_programLeftRunning = false;
    int code = extract(words, ownFile, ownPath);
    // The fresh "~" folder is ours alone: whatever ended the run, what this
    // run extracted into it and the folder itself go, and a clean-up that
    // fails fails the run.
    if (!m_tempFolder.empty() && m_programLeftRunning) {
        // Something the program started still runs and may use what lies
        // there: the folder stays, and the run says it was not cleaned up.
        m_ui.logError("the temporary folder " + m_tempFolder + " is kept: what the program started still runs");
        if (code == kSuccess)
            code = kFailure;
    } else if (!m_tempFolder.empty()) {
        // What was extracted lies in it only when the user kept it as the
        // destination.
        const std::vector<std::string> none;
        const std::vector<std::string> &files = m_destination == m_tempFolder ? m_extracted : none;
        std::string error;
        if (!RunAfterExtraction::cleanUp(m_tempFolder, files, true, error)) {
            m_ui.logError(error);
            if (code == kSuccess)
                code = kFailure;
        }
    }
    return code;
}

int DataInstaller::extract(const std::vector<std::string> &words, const std::string &ownFile,
                           const std::string &ownPath)
{
    const DataCommandLine cmd = DataCommandLine::parse(words);
    bool noQuestions = cmd.noQuestions;
    bool openFolder = cmd.openFolder;
    bool deleteAfterRun = cmd.deleteAfterRun;
    bool noFolderDialog = cmd.noFolderDialog;
    uint32_t archiveCrc = 0;
    std::string program = cmd.program;
    std::string destinationText = cmd.destination;
    std::string questionCaption, questionText;

    FileInputStream in;
    std::string archivePath;
    uint64_t searchFrom = 0;
    if (cmd.archive.empty()) {
        archivePath = ownPath.empty() ? SelfImage::ownPath() : ownPath;
        if (!in.open(ownFile)) {
            m_ui.message(InstallerTexts::string(TextId::CannotOpenArchive), InstallerUi::Icon::Error);
            return kFailure;
        }
        const uint64_t end = SelfImage::imageEnd(in);
        if (end > 0 && in.size() <= end) {
            m_ui.logError("no archive follows the program image");
            return kFailure;
        }
        unsigned char block[SfxConfig::kSize];
        if (end > 0 && in.seek(end) && in.read(block, sizeof block) == sizeof block
            && SfxConfig::parse(block, sizeof block, m_config)) {
            m_hadConfig = true;
            if (m_config.variant == '6') {
                // A 32-bit program on 64-bit Windows: never the case here.
                m_ui.message(InstallerTexts::string(TextId::Needs64Bit), InstallerUi::Icon::Error);
                return kFailure;
            }
            program = m_config.program;
            noQuestions = m_config.noQuestions;
            openFolder = m_config.openFolder;
            deleteAfterRun = m_config.deleteAfterRun;
            noFolderDialog = m_config.noFolderDialog;
            archiveCrc = m_config.archiveCrc;
            questionCaption = m_config.questionCaption;
            questionText = m_config.questionText;
            if (m_config.destination == "%temp%" && deleteAfterRun) {
                const std::string name = archivePath.substr(archivePath.rfind('/') + 1);
                destinationText = Destination::makeTempFolder(name);
                m_tempFolder = destinationText;
                if (destinationText.empty()) {
                    m_ui.message(InstallerTexts::string(TextId::DestinationForbidden), InstallerUi::Icon::Error);
                    return kFailure;
                }
            } else {
                destinationText = Destination::expandMacros(m_config.destination);
            }
            // Our own archive starts right after the block: the image's own
            // bytes (which hold method names too) are never searched.
            searchFrom = end + SfxConfig::kSize;
        }
    } else {
        archivePath = cmd.archive;
        if (!in.open(archivePath)) {
            m_ui.message(InstallerTexts::string(TextId::CannotOpenArchive), InstallerUi::Icon::Error);
            return kFailure;
        }
    }
    if (program.empty())
        deleteAfterRun = false;

    uint64_t start = 0;
    if (!in.seek(searchFrom) || !LhaArchive::findStart(in, start)) {
        m_ui.message(InstallerTexts::string(TextId::NotSupportedArchive), InstallerUi::Icon::Error);
        return kFailure;
    }

    if (!questionText.empty() && !m_ui.askYesNo(questionText, questionCaption))
        return kCancelled;

    bool crcFailed = false;
    if (archiveCrc != 0) {
        uint32_t computed = 0;
        m_ui.crcCheckBegin(in.size() - start);
        const bool same = LhaArchive::checkCrc32(in, start, archiveCrc, computed,
                                                 [this](uint64_t done, uint64_t) { m_ui.crcCheckStep(done); });
        m_ui.crcCheckEnd();
        if (!same) {
            crcFailed = true;
            m_ui.message(InstallerTexts::fill(InstallerTexts::string(TextId::CrcCheckError), archivePath), InstallerUi::Icon::Error,
                         InstallerTexts::kWarning);
            if (!program.empty())
                return kFailure;
        }
    }

    const std::string archiveFolder = Destination::folderOf(archivePath);
    const std::string baseName = Destination::baseName(archivePath);
    if (destinationText.empty())
        destinationText = archiveFolder;
    std::string d;
    for (;;) {
        if (!noFolderDialog && !m_ui.askDestination(destinationText, baseName, archiveFolder))
            return kCancelled;
        InstallerTexts::Refusal why = InstallerTexts::Refusal::None;
        std::string problem;
        if (destinationText == archiveFolder) {
            // The folder the archive lies in is always there to fall back
            // on, whatever characters its path holds.
            d = archiveFolder;
        } else if (!Destination::resolve(destinationText, archiveFolder, d, &why)) {
            problem = InstallerTexts::fill(InstallerTexts::refusal(why), destinationText);
        }
        if (problem.empty()) {
            const FolderState state = prepareFolder(d, noQuestions, problem);
            if (state == FolderState::Cancelled)
                return kCancelled;
            if (state == FolderState::Ready)
                break;
        }
        if (noFolderDialog && why == InstallerTexts::Refusal::None) {
            m_ui.message(problem, InstallerUi::Icon::Error);
            return kFailure;
        }
        // Asked again (or, without the dialog, taken) from the archive's
        // folder, and the user is told why.
        if (noFolderDialog)
            m_ui.logError(problem + " (extracting into " + archiveFolder + ")");
        else
            m_ui.message(problem, InstallerUi::Icon::Error);
        destinationText = archiveFolder;
    }
    m_destination = d;

    ExtractShared shared;
    shared.noQuestions = noQuestions;
    ExtractWorker::Options opt;
    opt.destination = d;
    opt.programSet = !program.empty();
    ExtractWorker worker(in, start, opt, shared, m_ui);
    const int workerExit = m_ui.runWithProgress([&worker] { return worker.run(); }, in.size() - start,
                                                [&shared] { shared.abort(ExtractShared::kCancelled); });
    m_extracted = worker.extractedFiles();
    m_extractedIds = worker.extractedIds();

    const int abortFlag = shared.abortFlag.load();
    if (abortFlag == ExtractShared::kCancelled)
        return kCancelled;
    if (abortFlag != ExtractShared::kRunning || workerExit != 0)
        return kFailure;
    bool ok = worker.failures() == 0 && !crcFailed;
    if (!program.empty()) {
        if (ok)
            ok = runProgram(program, d, deleteAfterRun);
        else
            m_ui.logError("the program to run after extraction (" + program + ") is not run: the extraction failed");
        // The temporary folder goes whole when the run ends (below).
        std::string error;
        if (deleteAfterRun && m_programLeftRunning) {
            // Deleting under a process that still runs would pull its files
            // away from it: they stay, and the clean-up counts as failed.
            if (d != m_tempFolder)
                m_ui.logError("the extracted files in " + d + " are kept: what the program started still runs");
            ok = false;
        } else if (deleteAfterRun && d != m_tempFolder
            && !RunAfterExtraction::cleanUp(d, m_extracted, false, error)) {
            m_ui.logError(error);
            ok = false;
        }
    } else if (openFolder) {
        m_ui.openFolder(d);
    }
    return ok ? kSuccess : kFailure;
}

DataInstaller::FolderState DataInstaller::prepareFolder(const std::string &d, bool noQuestions, std::string &problem)
{
    const std::string forbidden = InstallerTexts::string(TextId::DestinationForbidden);
    struct stat st {};
    if (stat(d.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return FolderState::Ready;
        problem = forbidden + "\n\n" + InstallerTexts::systemError(ENOTDIR);
        return FolderState::Failed;
    }
    if (!noQuestions
        && !m_ui.askOkCancel(InstallerTexts::fill(InstallerTexts::string(TextId::CreateFolderQuestion), d),
                             InstallerTexts::kCaption))
        return FolderState::Cancelled;
    if (!SafeFiles::makeFolderChain(d)) {
        problem = forbidden + "\n\n" + InstallerTexts::systemError(errno);
        return FolderState::Failed;
    }
    return FolderState::Ready;
}

bool DataInstaller::runProgram(const std::string &program, const std::string &d, bool wait)
{
    const RunAfterExtraction::Command cmd = RunAfterExtraction::split(program);
    InstallerTexts::Refusal why = InstallerTexts::Refusal::None;
    RunAfterExtraction::Program checked;
    if (!RunAfterExtraction::check(cmd.name, d, m_extracted, m_extractedIds, checked, why)) {
        m_ui.message(InstallerTexts::fill(InstallerTexts::refusal(why), cmd.name), InstallerUi::Icon::Error);
        return false;
    }
    std::string error;
    bool leftRunning = false;
    if (!RunAfterExtraction::start(checked, cmd.args, wait, error, &leftRunning)) {
        m_ui.logError(error);
        return false;
    }
    if (leftRunning) {
        m_programLeftRunning = true;
        m_ui.logError("what " + checked.path + " started still runs; Data does not wait for it any longer");
    }
    m_programRun = checked.path;
    return true;
}
