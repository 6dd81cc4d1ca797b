// The worker's rules: replacing existing files, cancel, times, attributes,
// progress and the list kept for delete after run.
#include "InstallerTestSupport.h"
#include "LhaTestWriter.h"

#include "installer/ExtractWorker.h"
#include "installer/lha/FileTime.h"
#include "installer/OverwriteRules.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr uint32_t kT = 1561871109; // the entries' time

TestEntry file(const std::string &name, const std::string &data)
{
    TestEntry t;
    t.name = name;
    t.data = data;
    t.time = kT;
    return t;
}

int extract(const std::string &bytes, const std::string &dest, FakeUi &ui, ExtractShared &shared,
            ExtractWorker::Options opt = {}, ExtractWorker **out = nullptr)
{
    MemoryInputStream in(bytes.data(), bytes.size());
    opt.destination = dest;
    ExtractWorker w(in, 0, opt, shared, ui);
    const int rc = ui.runWithProgress([&] { return w.run(); }, bytes.size());
    if (out)
        *out = nullptr;
    return rc;
}

void setMtime(const std::string &path, time_t t)
{
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), ts, 0), 0);
}

} // namespace

TEST(WorkerRules, OverwriteTable)
{
    using A = InstallerUi::Answer;
    struct Case
    {
        const char *what;
        bool noQuestions;
        std::deque<int> answers;
        bool newer;
        int existingDelta; // existing files' time minus the entries'
        std::string a, b, c; // contents afterwards ("" = absent)
        size_t asked;
        int exitCode;
    } cases[] = {
        {"no questions", true, {}, false, -100, "new a", "new b", "new c", 0, 0},
        {"yes, no", false, {A::Yes, A::No}, false, -100, "new a", "old", "new c", 2, 0},
        {"no, yes", false, {A::No, A::Yes}, false, -100, "old", "new b", "new c", 2, 0},
        {"yes to all", false, {A::YesToAll}, false, -100, "new a", "new b", "new c", 1, 0},
        {"newer, existing older", false, {}, true, -100, "new a", "new b", "new c", 1, 0},
        {"newer, existing same time", false, {}, true, 0, "old", "old", "new c", 1, 0},
        {"newer, same second", false, {}, true, 0, "old", "old", "new c", 1, 0},
        {"newer, existing newer", false, {}, true, 100, "old", "old", "new c", 1, 0},
        {"cancel", false, {A::Cancel}, false, -100, "old", "old", "", 1, -1},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.what);
        QTemporaryDir tmp;
        const std::string dest = tmp.path().toStdString() + "/";
        for (const char *n : {"a.txt", "b.txt"}) {
            writeFile(dest + n, "old");
            setMtime(dest + n, static_cast<time_t>(kT) + cs.existingDelta);
            if (std::string(cs.what) == "newer, same second") {
                // A fraction of a second later is still the same time.
                struct timespec ts[2] = {{static_cast<time_t>(kT), 900000000}, {static_cast<time_t>(kT), 900000000}};
                utimensat(AT_FDCWD, (dest + n).c_str(), ts, 0);
            }
        }
        FakeUi ui;
        ui.replaceAnswers = cs.answers;
        ui.newerOnNext = cs.newer;
        ExtractShared shared;
        shared.noQuestions = cs.noQuestions;
        const std::string archive =
            buildArchive({file("a.txt", "new a"), file("b.txt", "new b"), file("c.txt", "new c")});
        const int rc = extract(archive, dest, ui, shared);
        EXPECT_EQ(readFile(dest + "a.txt"), cs.a);
        EXPECT_EQ(readFile(dest + "b.txt"), cs.b);
        EXPECT_EQ(readFile(dest + "c.txt"), cs.c);
        EXPECT_EQ(std::filesystem::exists(dest + "c.txt"), !cs.c.empty());
        EXPECT_EQ(ui.replaceAsked.size(), cs.asked);
        EXPECT_EQ(rc, cs.exitCode);
        if (cs.exitCode == -1) {
            EXPECT_EQ(shared.abortFlag, ExtractShared::kCancelled);
            EXPECT_GE(ui.closes, 1);
        }
        if (!ui.replaceAsked.empty()) {
            const auto &r = ui.replaceAsked[0];
            EXPECT_EQ(r.targetPath, dest + "a.txt");
            EXPECT_EQ(r.existingSize, 3u);
            EXPECT_EQ(r.entrySize, 5u);
            EXPECT_EQ(r.entryTime, FileTime::fromUnix(kT));
            EXPECT_EQ((r.existingTime - FileTime::kUnixEpoch) / 10000000, static_cast<int64_t>(kT) + cs.existingDelta);
        }
    }
}

TEST(WorkerRules, QuestionStopsTheAnimation)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    writeFile(dest + "a.txt", "old");
    FakeUi ui;
    ui.replaceAnswers = {InstallerUi::Yes};
    ExtractShared shared;
    extract(buildArchive({file("a.txt", "new")}), dest, ui, shared);
    EXPECT_EQ(ui.animations, (std::vector<bool>{true, false, true, false}));
}

TEST(WorkerRules, CancelDuringTheLastFileKeepsTheEarlierOnes)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    FakeUi ui;
    ExtractShared shared;
    // The user presses Cancel while the big last file is being written.
    ui.onProgress = [&](uint64_t kb) {
        if (kb >= 40)
            shared.abortFlag = ExtractShared::kCancelled;
    };
    const std::string archive =
        buildArchive({file("one.txt", "1"), file("two.txt", "2"), file("last.bin", std::string(200000, 'L'))});
    extract(archive, dest, ui, shared);
    EXPECT_EQ(treeOf(dest), (std::map<std::string, std::string>{{"one.txt", "1"}, {"two.txt", "2"}}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.closes, 1);
}

TEST(WorkerRules, CancelAfterAFileIsCompleteKeepsIt)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    FakeUi ui;
    ExtractShared shared;
    ui.onProgress = [&](uint64_t) { shared.abortFlag = ExtractShared::kCancelled; };
    extract(buildArchive({file("whole.bin", std::string(2048, 'w')), file("next.txt", "n")}), dest, ui, shared);
    EXPECT_EQ(treeOf(dest), (std::map<std::string, std::string>{{"whole.bin", std::string(2048, 'w')}}));
}

TEST(WorkerRules, ReadOnlyAppliesToFilesOnly)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    TestEntry ro = file("ro.txt", "r");
    ro.ext.push_back({0x40, le(0x01, 2)});
    TestEntry folder = file("", "");
    folder.method = "-lhd-";
    folder.dir = "locked\xFF";
    folder.ext.push_back({0x40, le(0x11, 2)});
    TestEntry inside = file("in.txt", "i");
    inside.dir = "locked\xFF";
    FakeUi ui;
    ExtractShared shared;
    extract(buildArchive({ro, folder, inside}), dest, ui, shared);
    struct stat st {};
    ASSERT_EQ(stat((dest + "ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(stat((dest + "locked").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(readFile(dest + "locked/in.txt"), "i");
    // A read-only file is replaced all the same.
    ExtractShared again;
    again.noQuestions = true;
    FakeUi ui2;
    TestEntry ro2 = file("ro.txt", "second");
    extract(buildArchive({ro2}), dest, ui2, again);
    EXPECT_EQ(readFile(dest + "ro.txt"), "second");
}

TEST(WorkerRules, TimesProgressAndNames)
{
    QTemporaryDir tmp;
    const std::string dest = tmp.path().toStdString() + "/";
    TestEntry a = file("a.bin", std::string(5000, 'a'));
    TestEntry d = file("", "");
    d.method = "-lhd-";
    d.dir = "empty\xFF";
    d.time = kT - 3600;
    TestEntry b = file("b.bin", std::string(3000, 'b'));
    b.dir = "x\xFF" "y\xFF";
    b.ext.push_back({0x41, le(0, 8) + le(FileTime::fromUnix(kT + 60) + 1234567, 8) + le(0, 8)});
    FakeUi ui;
    ExtractShared shared;
    extract(buildArchive({a, d, b}), dest, ui, shared);
    EXPECT_EQ(ui.names, (std::vector<std::string>{"a.bin", "empty/", "x/y/b.bin"}));
    EXPECT_EQ(ui.lastKb, 8000u / 1024);
    EXPECT_EQ(shared.progressTotal, 8000u);
    struct stat st {};
    ASSERT_EQ(stat((dest + "a.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, static_cast<time_t>(kT));
    ASSERT_EQ(stat((dest + "empty").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, static_cast<time_t>(kT - 3600));
    ASSERT_EQ(stat((dest + "x/y/b.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, static_cast<time_t>(kT + 60));
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456700);
}

TEST(WorkerRules, ExtractedListOnlyWithAProgram)
{
    const std::string archive = [] {
        TestEntry d = file("", "");
        d.method = "-lhd-";
        d.dir = "f\xFF";
        TestEntry in = file("g.txt", "g");
        in.dir = "f\xFF";
        return buildArchive({file("a.txt", "a"), d, in});
    }();
    for (bool prog : {false, true}) {
        QTemporaryDir tmp;
        const std::string dest = tmp.path().toStdString() + "/";
        FakeUi ui;
        ExtractShared shared;
        ExtractWorker::Options opt;
        opt.destination = dest;
        opt.programSet = prog;
        MemoryInputStream in(archive.data(), archive.size());
        ExtractWorker w(in, 0, opt, shared, ui);
        ASSERT_EQ(w.run(), 0);
        // Files only: folders are no program and are not deleted.
        const std::vector<std::string> expected =
            prog ? std::vector<std::string>{dest + "a.txt", dest + "f/g.txt"} : std::vector<std::string>{};
        EXPECT_EQ(w.extractedFiles(), expected) << prog;
    }
}

TEST(WorkerRules, NewerOnlyComparesWholeSeconds)
{
    const int64_t s = 10000000;
    EXPECT_TRUE(OverwriteRules::existingIsOlder(5 * s, 6 * s));
    EXPECT_FALSE(OverwriteRules::existingIsOlder(6 * s, 6 * s));
    EXPECT_FALSE(OverwriteRules::existingIsOlder(6 * s + s / 2, 6 * s));
    EXPECT_FALSE(OverwriteRules::existingIsOlder(7 * s, 6 * s));
}

// The disk refuses the data (here: the file size limit): the file in
// progress is removed, the failure reported and the run stopped, whether
// the refusal comes in the middle of a large file or at the end of a small
// one whose output was still collected in memory.
TEST(WorkerRules, AFailedWriteRemovesTheFileAndStops)
{
    const struct
    {
        rlim_t limit;
        size_t size;
    } cases[] = {{100000, 700000}, {1000, 5000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir tmp;
        const std::string dest = tmp.path().toStdString() + "/";
        FakeUi ui;
        ExtractShared shared;
        shared.noQuestions = true;
        const std::string archive =
            buildArchive({file("first.txt", "1"), file("big.bin", std::string(c.size, 'b')), file("after.txt", "a")});
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit lower = old;
        lower.rlim_cur = c.limit;
        void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lower), 0);
        extract(archive, dest, ui, shared);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(treeOf(dest), (std::map<std::string, std::string>{{"first.txt", "1"}}));
        EXPECT_EQ(shared.abortFlag, ExtractShared::kError);
        ASSERT_EQ(ui.logged.size(), 1u);
        EXPECT_NE(ui.logged[0].find("write failure"), std::string::npos) << ui.logged[0];
    }
}
