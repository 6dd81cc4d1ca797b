#include "installer/DataInstaller.h"

#include "installer/DataCommandLine.h"
#include "installer/Destination.h"
#include "installer/ExtractShared.h"
#include "installer/ExtractWorker.h"
#include "installer/lha/FileInputStream.h"
#include "installer/InstallerTexts.h"
#include "installer/lha/LhaArchive.h"
#include "installer/SafeFiles.h"
#include "installer/SelfImage.h"

#include <sys/stat.h>

int DataInstaller::run(const std::vector<std::string> &words, const std::string &ownFile, const std::string &ownPath)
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
            m_ui.message(InstallerTexts::string(12), InstallerUi::Icon::Error);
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
                m_ui.message(InstallerTexts::string(22), InstallerUi::Icon::Error);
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
                if (destinationText.empty()) {
                    m_ui.message(InstallerTexts::string(17), InstallerUi::Icon::Error);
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
            m_ui.message(InstallerTexts::string(12), InstallerUi::Icon::Error);
            return kFailure;
        }
    }
    if (program.empty())
        deleteAfterRun = false;

    uint64_t start = 0;
    if (!in.seek(searchFrom) || !LhaArchive::findStart(in, start)) {
        m_ui.message(InstallerTexts::string(13), InstallerUi::Icon::Error);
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
            m_ui.message(InstallerTexts::fill(InstallerTexts::string(18), archivePath), InstallerUi::Icon::Error,
                         InstallerTexts::kWarning);
            if (!program.empty())
                return kFailure;
        }
    }

    const std::string archiveFolder = Destination::folderOf(archivePath);
    if (destinationText.empty())
        destinationText = archiveFolder;
    // The destination dialog is not part of this program; the text is used
    // as given, and an unusable one falls back to the archive's folder.
    (void)noFolderDialog;
    std::string d;
    if (!Destination::resolve(destinationText, archiveFolder, d))
        Destination::resolve(archiveFolder, archiveFolder, d);
    m_destination = d;

    struct stat st {};
    if (stat(d.c_str(), &st) != 0) {
        if (!noQuestions && !m_ui.askOkCancel(InstallerTexts::fill(InstallerTexts::string(14), d),
                                              InstallerTexts::kCaption))
            return kCancelled;
        if (!SafeFiles::makeFolderChain(d)) {
            m_ui.message(InstallerTexts::string(17), InstallerUi::Icon::Error);
            return kFailure;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        m_ui.message(InstallerTexts::string(17), InstallerUi::Icon::Error);
        return kFailure;
    }

    ExtractShared shared;
    shared.noQuestions = noQuestions;
    ExtractWorker::Options opt;
    opt.destination = d;
    opt.deleteAfterRun = deleteAfterRun;
    opt.programSet = !program.empty();
    ExtractWorker worker(in, start, opt, shared, m_ui);
    const int workerExit = m_ui.runWithProgress([&worker] { return worker.run(); }, in.size() - start,
                                                [&shared] { shared.abort(ExtractShared::kCancelled); });
    m_extracted = worker.extractedFiles();

    const int abortFlag = shared.abortFlag.load();
    if (abortFlag == ExtractShared::kCancelled)
        return kCancelled;
    if (abortFlag != ExtractShared::kRunning || workerExit != 0)
        return kFailure;
    if (!program.empty()) {
        // Running a program after extraction is not part of this program.
        m_ui.logError("the program to run after extraction (" + program + ") is not run by this build");
    } else if (openFolder) {
        m_ui.openFolder(d);
    }
    return worker.failures() == 0 && !crcFailed ? kSuccess : kFailure;
}
