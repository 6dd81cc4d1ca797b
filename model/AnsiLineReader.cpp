#include "AnsiLineReader.h"

#include "platform/Codepage.h"

#include <QFileInfo>

AnsiLineReader::AnsiLineReader(const QString &sPath) : m_file(sPath)
{
    // QFile would open a folder for reading on some systems; only plain
    // files are text files here.
    m_open = QFileInfo(sPath).isFile() && m_file.open(QIODevice::ReadOnly);
}

AnsiLineReader::AnsiLineReader(const QByteArray &contents) : m_contents(contents), m_inMemory(true), m_open(true) {}

bool AnsiLineReader::readFile(const QString &sPath, QByteArray &contents)
{
    contents.clear();
    if (!QFileInfo(sPath).isFile())
        return false;
    // Unbuffered, in chunks that hold a whole definition file: a category
    // cascade reads these files by the hundred, and each system call
    // spared counts.
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    constexpr qsizetype kChunk = 16384;
    qsizetype got = 0;
    for (;;) {
        contents.resize(got + kChunk);
        const qint64 n = f.read(contents.data() + got, kChunk);
        if (n > 0)
            got += qsizetype(n);
        // QFile reads on to the end of a chunk: a short one is the end.
        if (n < kChunk)
            break;
    }
    contents.truncate(got);
    return true;
}

bool AnsiLineReader::next(QString &sLine)
{
    sLine.clear();
    if (!m_open)
        return false;
    QByteArray bytes;
    if (m_inMemory) {
        if (m_pos >= m_contents.size())
            return false;
        const qsizetype nl = m_contents.indexOf('\n', m_pos);
        const qsizetype end = nl < 0 ? m_contents.size() : nl;
        bytes = m_contents.mid(m_pos, end - m_pos);
        m_pos = nl < 0 ? m_contents.size() : nl + 1;
    } else {
        if (m_file.atEnd())
            return false;
        bytes = m_file.readLine();
        if (bytes.isEmpty())
            return false;
        if (bytes.endsWith('\n'))
            bytes.chop(1);
    }
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    ++m_lineNo;
    sLine = Codepage::fromAnsi(bytes);
    return true;
}
