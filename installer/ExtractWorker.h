#pragma once
// The extraction worker: walks the archive entry by entry, places each one
// below the destination, applies the overwrite rules, decodes it, checks
// its CRC-16 and gives the file its time and attributes. run() is the body
// of the worker thread; it talks to the user only through InstallerUi.
#include "installer/lha/DecoderIo.h"
#include "installer/ExtractShared.h"
#include "installer/lha/InputStream.h"
#include "installer/InstallerUi.h"
#include "installer/lha/LhaEntry.h"
#include "installer/SafeFiles.h"

#include <memory>
#include <string>
#include <vector>

class ExtractWorker : public DecoderIo
{
public:
    struct Options
    {
        std::string destination;     // absolute, an existing folder
        // A program runs afterwards: list the extracted files (it may run
        // only when it is one of them, and delete after run removes them).
        bool programSet = false;
    };

    // archive must stay open while run() runs; archiveStart is the offset of
    // the first header.
    ExtractWorker(InputStream &archive, uint64_t archiveStart, Options options, ExtractShared &shared,
                  InstallerUi &ui);
    ~ExtractWorker() override;
    ExtractWorker(const ExtractWorker &) = delete;
    ExtractWorker &operator=(const ExtractWorker &) = delete;

    // Extracts every entry. Returns 0 when the walk ended (whatever single
    // entries met), -1 when the user cancelled in the replace question or a
    // folder could not be created. Ends with closeProgress().
    int run();

    // Full paths written (only with programSet). Read after run()
    // returned.
    const std::vector<std::string> &extractedFiles() const { return m_extracted; }
    // What each of them is (same order): taken on the descriptor this run
    // wrote through, so a file put in its place later is told apart.
    const std::vector<SafeFiles::FileId> &extractedIds() const { return m_extractedIds; }
    // Number of failures met (each shown or logged through the UI).
    int failures() const { return m_failures; }

    // DecoderIo: the current entry's packed bytes and the output routine.
    size_t readPacked(unsigned char *buf, size_t n) override;
    size_t write(const unsigned char *buf, size_t n) override;
    bool aborted() const override { return m_shared.aborted(); }
    const std::atomic<int> *abortFlag() const override { return &m_shared.abortFlag; }
    void tableFault(const char *message) override;

private:
    enum class Step { Next, Stop };
    Step extractEntry(const LhaEntry &e, int &exitCode);
    bool createTarget(int dirFd, const std::string &name, const std::string &full, int &fd);
    void fail(const std::string &text, InstallerUi::Icon icon);

    // The folder of an entry, opened (and made) level by level below the
    // destination. The levels of the last entry's folder stay open, so that
    // the entries of one folder walk their path once. Returns a descriptor
    // this worker owns, -1 (errno) on failure.
    int folderFor(const std::vector<std::string> &folders);
    void closeFolders(size_t keep);

    InputStream &m_in;
    uint64_t m_start;
    Options m_opt;
    ExtractShared &m_shared;
    InstallerUi &m_ui;
    int m_destFd = -1;
    std::vector<std::string> m_folderNames; // the open levels below m_destFd
    std::vector<int> m_folderFds;

    // Sends the pending output to the file; false (reported, the abort
    // flag set) when the write failed.
    bool flushOutput();
    bool writeAll(const unsigned char *buf, size_t n);

    // The entry being decoded. Its output collects in m_outBuf so that the
    // file is written in large pieces whatever the method's window size.
    int m_outFd = -1;
    std::unique_ptr<unsigned char[]> m_outBuf;
    size_t m_outLen = 0;
    uint64_t m_packedLeft = 0;
    uint64_t m_written = 0;
    uint16_t m_crc = 0;
    uint64_t m_lastKb = ~0ull;

    std::vector<std::string> m_extracted;
    std::vector<SafeFiles::FileId> m_extractedIds;
    int m_failures = 0;
};
