#pragma once
// Everything the installer's core asks of its user interface. The Data
// program implements it with Qt widgets across its two threads; tests use a
// scripted fake. Calls marked "worker" come from the extraction thread.
#include <cstdint>
#include <functional>
#include <string>

class InstallerUi
{
public:
    enum class Icon { Error, Warning, Question, Information };

    // What the replace question shows: the target and both sides' time
    // (Windows file times, UTC) and size.
    struct ReplaceRecord
    {
        std::string targetPath;
        int64_t existingTime = 0;
        int64_t entryTime = 0;
        uint64_t existingSize = 0;
        uint64_t entrySize = 0;
    };
    // The replace question's answers.
    enum Answer { Yes = 6, No = 7, YesToAll = 100, Cancel = -1 };

    virtual ~InstallerUi() = default;

    // A message box with an OK button (caption "Ostrel" unless given).
    // Worker and main thread.
    virtual void message(const std::string &text, Icon icon, const std::string &caption = "Ostrel") = 0;
    // A failure the Parts show no box for (a damaged header mid-archive, a
    // write failure): reported so that it is never silent.
    virtual void logError(const std::string &text) = 0;
    // OK/Cancel (creating the destination) and Yes/No (the start question);
    // true for OK / Yes.
    virtual bool askOkCancel(const std::string &text, const std::string &caption) = 0;
    virtual bool askYesNo(const std::string &text, const std::string &caption) = 0;
    // The destination dialog: destination holds the text to show and, on
    // OK, what the user accepted; baseName is the archive's name the dialog
    // offers as a folder, archiveFolder where relative text starts from.
    // False for Cancel. This default, for interfaces without the dialog,
    // takes the text as it stands.
    virtual bool askDestination(std::string &destination, const std::string &baseName,
                                const std::string &archiveFolder)
    {
        (void)destination;
        (void)baseName;
        (void)archiveFolder;
        return true;
    }
    // Worker: the replace question. Returns Yes, No, YesToAll or Cancel;
    // setNewerOnly is set when the user chose "Newer" (the answer is then Yes).
    virtual int askReplace(const ReplaceRecord &record, bool &setNewerOnly) = 0;
    // Worker: a file could not be created (errno err); true to try again.
    virtual bool askRetry(const std::string &path, int err) = 0;

    // Runs work (the extraction, on a thread of its own) while the progress
    // window shows, total = bytes of the archive; returns work's result.
    // The window's Cancel calls cancel (which sets the abort flag); the
    // window stays until work returns.
    virtual int runWithProgress(const std::function<int()> &work, uint64_t total,
                                const std::function<void()> &cancel) = 0;
    // Worker: the entry being extracted, the progress in KB (message 111),
    // the animation on / off, and the end of the progress window.
    virtual void currentName(const std::string &path) = 0;
    virtual void progressKb(uint64_t kb) = 0;
    virtual void animation(bool on) = 0;
    virtual void closeProgress() = 0;

    // The CRC-32 check's own small progress window: begin(total bytes),
    // step(bytes done), end.
    virtual void crcCheckBegin(uint64_t total) = 0;
    virtual void crcCheckStep(uint64_t done) = 0;
    virtual void crcCheckEnd() = 0;

    // Main thread, after a clean extraction with "open folder" set: the
    // information beep and the folder opened in the desktop's file manager.
    virtual void openFolder(const std::string &folder) = 0;
};
