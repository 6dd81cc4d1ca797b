#include "installer/ExtractWorker.h"

#include "installer/lha/Crc16.h"
#include "installer/EntryTarget.h"
#include "installer/lha/FileTime.h"
#include "installer/InstallerTexts.h"
#include "installer/lha/LhaHeaderReader.h"
#include "installer/OverwriteRules.h"
#include "installer/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using TextId = InstallerTexts::TextId;
// Output reaches a file in pieces of up to this size: a write call costs
// about as much as copying a few kilobytes, and the smaller windows would
// otherwise go out 2 KB at a time.
constexpr size_t kOutBufSize = 256 * 1024;
} // namespace

ExtractWorker::ExtractWorker(InputStream &archive, uint64_t archiveStart, Options options, ExtractShared &shared,
                             InstallerUi &ui)
    : m_in(archive), m_start(archiveStart), m_opt(std::move(options)), m_shared(shared), m_ui(ui)
{
}

ExtractWorker::~ExtractWorker()
{
    closeFolders(0);
    if (m_destFd >= 0)
        close(m_destFd);
}

void ExtractWorker::closeFolders(size_t keep)
{
    while (m_folderFds.size() > keep) {
        close(m_folderFds.back());
        m_folderFds.pop_back();
        m_folderNames.pop_back();
    }
}

int ExtractWorker::folderFor(const std::vector<std::string> &folders)
{
    size_t same = 0;
    while (same < folders.size() && same < m_folderNames.size() && folders[same] == m_folderNames[same])
        ++same;
    closeFolders(same);
    for (size_t i = same; i < folders.size(); ++i) {
        const int fd = SafeFiles::openSubFolder(i == 0 ? m_destFd : m_folderFds.back(), folders[i]);
        if (fd < 0)
            return -1;
        m_folderFds.push_back(fd);
        m_folderNames.push_back(folders[i]);
    }
    return folders.empty() ? m_destFd : m_folderFds.back();
}

void ExtractWorker::fail(const std::string &text, InstallerUi::Icon icon)
{
    ++m_failures;
    m_ui.message(text, icon);
}

int ExtractWorker::run()
{
    int exitCode = 0;
    m_destFd = SafeFiles::openFolder(m_opt.destination);
    if (m_destFd < 0) {
        fail(InstallerTexts::string(TextId::DestinationForbidden), InstallerUi::Icon::Error);
        m_shared.abort(ExtractShared::kError);
        m_ui.closeProgress();
        return -1;
    }
    m_outBuf.reset(new unsigned char[kOutBufSize]);
    m_ui.animation(true);
    LhaEntry e;
    LhaHeaderReader reader;
    bool ok = m_in.seek(m_start);
    while (ok && !m_shared.aborted()) {
        reader.read(m_in, e);
        const LhaHeaderReader::Result r = reader.result();
        if (r == LhaHeaderReader::Result::End)
            break;
        if (r == LhaHeaderReader::Result::Invalid) {
            fail(InstallerTexts::kInvalidHeader, InstallerUi::Icon::Error);
            break;
        }
        if (r == LhaHeaderReader::Result::Damaged) {
            ++m_failures;
            m_ui.logError("damaged archive header at offset " + std::to_string(e.headerOffset) + " ("
                          + reader.errorString() + "); extraction stops there");
            break;
        }
        if (extractEntry(e, exitCode) == Step::Stop)
            break;
        if (!m_in.seek(e.dataOffset + e.packedSize)) {
            ++m_failures;
            m_ui.logError("the archive ends inside the data of " + e.path);
            break;
        }
    }
    if (m_outFd >= 0) {
        close(m_outFd);
        m_outFd = -1;
    }
    closeFolders(0);
    m_ui.animation(false);
    m_ui.closeProgress();
    return exitCode;
}

bool ExtractWorker::createTarget(int dirFd, const std::string &name, const std::string &full, int &fd)
{
    for (;;) {
        fd = SafeFiles::createFile(dirFd, name);
        if (fd >= 0)
            return true;
        const int err = errno;
        if (m_shared.aborted() || !m_ui.askRetry(full, err))
            return false;
    }
}

ExtractWorker::Step ExtractWorker::extractEntry(const LhaEntry &e, int &exitCode)
{
    const bool isDir = e.isDirectory();
    const EntryTarget::Split target = EntryTarget::split(e.path, isDir);
    m_ui.currentName(target.kind == EntryTarget::Kind::Invalid ? e.path : target.display);
    if (target.kind == EntryTarget::Kind::Invalid || e.pathTooLong) {
        fail(InstallerTexts::fill(InstallerTexts::string(TextId::InvalidFileName), e.path), InstallerUi::Icon::Warning);
        return Step::Next;
    }
    const std::string full = EntryTarget::join(m_opt.destination, target);
    if (!EntryTarget::isUnder(m_opt.destination, full)) {
        fail(InstallerTexts::fill(InstallerTexts::string(TextId::InvalidFileName), e.path), InstallerUi::Icon::Warning);
        return Step::Next;
    }

    const int dirFd = folderFor(target.folders);
    if (dirFd < 0) {
        fail(InstallerTexts::string(TextId::DestinationForbidden), InstallerUi::Icon::Error);
        m_shared.abort(ExtractShared::kError);
        exitCode = -1;
        return Step::Stop;
    }

    if (target.kind == EntryTarget::Kind::Folder) {
        // A directory entry gets its time (folders take no attributes: a
        // read-only folder would refuse the files that follow). A file entry
        // that names only folders has nothing to write.
        if (isDir)
            SafeFiles::setTime(dirFd, e.fileTime);
        return Step::Next;
    }

    struct stat st {};
    if (SafeFiles::lstatAt(dirFd, target.file, st)) {
        InstallerUi::ReplaceRecord rec;
        rec.targetPath = full;
        rec.existingTime = FileTime::fromTimespec(st.st_mtim);
        rec.entryTime = e.fileTime;
        rec.existingSize = static_cast<uint64_t>(st.st_size);
        rec.entrySize = e.unpackedSize;
        switch (OverwriteRules::decide(rec, m_shared, m_ui)) {
        case OverwriteRules::Action::Skip:
            return Step::Next;
        case OverwriteRules::Action::Cancel:
            m_ui.closeProgress();
            m_shared.abort(ExtractShared::kCancelled);
            exitCode = -1;
            return Step::Stop;
        case OverwriteRules::Action::Replace:
            break;
        }
        // Replacing removes what is there (a link itself, never what it
        // points to); a folder of that name cannot give way.
        if (S_ISDIR(st.st_mode) || !SafeFiles::removeAt(dirFd, target.file)) {
            fail(InstallerTexts::string(TextId::CannotCreateFile), InstallerUi::Icon::Error);
            return Step::Next;
        }
    }

    int fd = -1;
    if (!createTarget(dirFd, target.file, full, fd)) {
        if (m_shared.aborted())
            return Step::Stop;
        fail(InstallerTexts::string(TextId::CannotCreateFile), InstallerUi::Icon::Error);
        return Step::Next;
    }

    m_outFd = fd;
    m_packedLeft = e.packedSize;
    m_written = 0;
    m_crc = 0;
    m_outLen = 0;
    decodeEntry(*this, e.method, e.packedSize, e.unpackedSize);

    // A whole, sound entry reaches its file even when the flag went up
    // meanwhile; the rest of a broken or cut-off one is dropped with it.
    bool complete = m_written == e.unpackedSize && (!e.hasCrc || m_crc == e.dataCrc);
    if (complete)
        complete = flushOutput();
    m_outLen = 0;
    if (m_shared.aborted()) {
        close(fd);
        m_outFd = -1;
        if (!complete)
            SafeFiles::removeAt(dirFd, target.file);
        return Step::Stop;
    }
    if (!complete) {
        close(fd);
        m_outFd = -1;
        SafeFiles::removeAt(dirFd, target.file);
        fail(InstallerTexts::kCrcError, InstallerUi::Icon::Error);
        return Step::Next;
    }
    SafeFiles::setTime(fd, e.fileTime);
    if (e.attribute & 0x01)
        SafeFiles::makeReadOnly(fd);
    const SafeFiles::FileId id = m_opt.programSet ? SafeFiles::idOf(fd) : SafeFiles::FileId{};
    const bool closed = close(fd) == 0;
    m_outFd = -1;
    if (!closed) {
        // The data did not reach the disk: a write failure.
        SafeFiles::removeAt(dirFd, target.file);
        ++m_failures;
        m_ui.logError("cannot write " + full + ": " + std::strerror(errno));
        m_shared.abort(ExtractShared::kError);
        return Step::Stop;
    }
    if (m_opt.programSet) {
        m_extracted.push_back(full);
        m_extractedIds.push_back(id);
    }
    return Step::Next;
}

size_t ExtractWorker::readPacked(unsigned char *buf, size_t n)
{
    if (n > m_packedLeft)
        n = static_cast<size_t>(m_packedLeft);
    if (n == 0)
        return 0;
    const size_t got = m_in.read(buf, n);
    m_packedLeft = got < n ? 0 : m_packedLeft - got;
    return got;
}

bool ExtractWorker::writeAll(const unsigned char *buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(m_outFd, buf + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ++m_failures;
            m_ui.logError(std::string("write failure: ") + std::strerror(w < 0 ? errno : ENOSPC));
            m_shared.abort(ExtractShared::kError);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

bool ExtractWorker::flushOutput()
{
    const size_t n = m_outLen;
    m_outLen = 0;
    return n == 0 || writeAll(m_outBuf.get(), n);
}

size_t ExtractWorker::write(const unsigned char *buf, size_t n)
{
    if (m_shared.aborted() || m_outFd < 0)
        return 0;
    if (m_outLen + n > kOutBufSize && !flushOutput())
        return 0;
    if (m_outLen == 0 && n >= kOutBufSize / 4) {
        // Large enough as it is.
        if (!writeAll(buf, n))
            return 0;
    } else {
        std::memcpy(m_outBuf.get() + m_outLen, buf, n);
        m_outLen += n;
    }
    m_crc = Crc16::update(m_crc, buf, n);
    m_written += n;
    const uint64_t total = m_shared.progressTotal.fetch_add(n, std::memory_order_relaxed) + n;
    const uint64_t kb = total / 1024;
    if (kb != m_lastKb) {
        m_lastKb = kb;
        m_ui.progressKb(kb);
    }
    return n;
}

void ExtractWorker::tableFault(const char *message)
{
    fail(message, InstallerUi::Icon::Error);
    m_shared.abort(ExtractShared::kError);
}
