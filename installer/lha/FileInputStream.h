#pragma once
// A read-only archive file with a read buffer of its own, so the header
// walk's many small reads cost no system call each.
#include "installer/lha/InputStream.h"

#include <string>
#include <sys/types.h>
#include <vector>

class FileInputStream : public InputStream
{
public:
    FileInputStream() = default;
    ~FileInputStream() override;
    FileInputStream(const FileInputStream &) = delete;
    FileInputStream &operator=(const FileInputStream &) = delete;

    // Opens path for reading. Returns false and sets errorString() (errno
    // stays set too) when it cannot be opened or is no regular file.
    bool open(const std::string &path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    size_t read(void *buf, size_t n) override;
    bool seek(uint64_t pos) override;
    uint64_t tell() const override { return m_pos; }
    uint64_t size() const override { return m_size; }
    // Why the last open() failed, or why a read() came back short before
    // the end ("<path>: No such file or directory", ...); empty otherwise.
    const std::string &errorString() const { return m_error; }

private:
    void readFailed(ssize_t result);

    int m_fd = -1;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
    std::vector<unsigned char> m_buf;
    uint64_t m_bufStart = 0; // file offset of m_buf[0]
    size_t m_bufLen = 0;
    std::string m_path;
    std::string m_error;
};
