// Data's file (or a named archive) from the fuzzer, read as the program
// reads it: from a file, through the buffered file stream, so reads start
// and end anywhere in its buffer and inputs may be far larger than it. An
// input that starts as an ELF image is taken as Data's own file: the image
// end, the configuration block, its archive CRC-32 check and the search
// after the block; any other input is searched from its start. Then the
// header walk and a whole extraction into a private temporary folder (one
// per run, removed at exit). An entry that lands anywhere but below the
// destination is a finding.
#include "installer/ExtractShared.h"
#include "installer/ExtractWorker.h"
#include "installer/InstallerUi.h"
#include "installer/SelfImage.h"
#include "installer/SfxConfig.h"
#include "installer/lha/FileInputStream.h"
#include "installer/lha/LhaArchive.h"
#include "installer/lha/LhaHeaderReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Says nothing, answers "replace" and "no retry".
class SilentUi : public InstallerUi
{
public:
    void message(const std::string &, Icon, const std::string &) override {}
    void logError(const std::string &) override {}
    bool askOkCancel(const std::string &, const std::string &) override { return true; }
    bool askYesNo(const std::string &, const std::string &) override { return true; }
    int askReplace(const ReplaceRecord &, bool &) override { return Yes; }
    bool askRetry(const std::string &, int) override { return false; }
    int runWithProgress(const std::function<int()> &work, uint64_t, const std::function<void()> &) override
    {
        return work();
    }
    void currentName(const std::string &) override {}
    void progressKb(uint64_t) override {}
    void animation(bool) override {}
    void closeProgress() override {}
    void crcCheckBegin(uint64_t) override {}
    void crcCheckStep(uint64_t) override {}
    void crcCheckEnd() override {}
    void openFolder(const std::string &) override {}
};

std::string &runRoot()
{
    static std::string root;
    return root;
}

void removeRunRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(runRoot(), ec);
}

// The run's private folder: made at the first input, removed at exit.
const std::string &root()
{
    if (runRoot().empty()) {
        char tmpl[] = "/tmp/fuzz_lha_XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        runRoot() = tmpl;
        std::atexit(removeRunRoot);
    }
    return runRoot();
}

bool writeFile(const std::string &path, const uint8_t *data, size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!data)
        return 0;
    const std::string archive = root() + "/input.bin";
    const std::string dest = root() + "/dest/";
    std::error_code ec;
    std::filesystem::remove_all(dest, ec);
    if (!writeFile(archive, data, size))
        std::abort();
    FileInputStream in;
    if (!in.open(archive))
        std::abort();

    LhaEntry e;
    LhaHeaderReader reader;
    int headers = 0;
    while (headers < 10000 && reader.read(in, e)) {
        ++headers;
        if (!in.seek(e.dataOffset + e.packedSize))
            break;
    }

    // Data's own file: the archive follows the block after the image.
    uint64_t searchFrom = 0;
    in.seek(0);
    const uint64_t imageEnd = SelfImage::imageEnd(in);
    unsigned char block[SfxConfig::kSize];
    SfxConfig config;
    if (imageEnd > 0 && in.seek(imageEnd) && in.read(block, sizeof block) == sizeof block
        && SfxConfig::parse(block, sizeof block, config)) {
        searchFrom = imageEnd + SfxConfig::kSize;
        if (config.archiveCrc != 0) {
            uint32_t computed = 0;
            uint64_t lastDone = 0;
            LhaArchive::checkCrc32(in, searchFrom, config.archiveCrc, computed,
                                   [&](uint64_t done, uint64_t total) {
                                       if (done < lastDone || done > total)
                                           std::abort(); // progress must only grow, within the total
                                       lastDone = done;
                                   });
        }
    }

    in.seek(searchFrom);
    uint64_t start = 0;
    if (!LhaArchive::findStart(in, start))
        return 0;
    if (start < searchFrom)
        std::abort();

    std::filesystem::create_directory(dest);
    SilentUi ui;
    ExtractShared shared;
    shared.noQuestions = true;
    ExtractWorker::Options opt;
    opt.destination = dest;
    ExtractWorker worker(in, start, opt, shared, ui);
    worker.run();
    int beside = 0;
    for (const auto &entry : std::filesystem::directory_iterator(root())) {
        (void)entry;
        ++beside;
    }
    std::filesystem::remove_all(dest, ec);
    if (beside != 2)
        std::abort(); // something was written beside the destination and the input
    return 0;
}
