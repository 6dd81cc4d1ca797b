// Archive bytes from the fuzzer: the search for the first header, the
// header walk, and a whole extraction into a private temporary folder. An
// entry that lands anywhere but below the destination is a finding.
#include "installer/ExtractShared.h"
#include "installer/ExtractWorker.h"
#include "installer/InstallerUi.h"
#include "installer/lha/LhaArchive.h"
#include "installer/lha/LhaHeaderReader.h"
#include "installer/lha/MemoryInputStream.h"

#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!data)
        return 0;
    MemoryInputStream in(data, size);
    LhaEntry e;
    int headers = 0;
    while (headers < 10000 && LhaHeaderReader::read(in, e) == LhaHeaderReader::Result::Ok) {
        ++headers;
        if (!in.seek(e.dataOffset + e.packedSize))
            break;
    }

    in.seek(0);
    uint64_t start = 0;
    if (!LhaArchive::findStart(in, start))
        return 0;

    char tmpl[] = "/tmp/fuzz_lha_XXXXXX";
    if (!mkdtemp(tmpl))
        return 0;
    const std::string root = tmpl;
    const std::string dest = root + "/dest/";
    std::filesystem::create_directory(dest);
    SilentUi ui;
    ExtractShared shared;
    shared.noQuestions = true;
    ExtractWorker::Options opt;
    opt.destination = dest;
    ExtractWorker worker(in, start, opt, shared, ui);
    worker.run();
    int beside = 0;
    for (const auto &entry : std::filesystem::directory_iterator(root)) {
        (void)entry;
        ++beside;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    if (beside != 1)
        std::abort(); // something was written beside the destination
    return 0;
}
