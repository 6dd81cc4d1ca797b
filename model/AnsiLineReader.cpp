#include "AnsiLineReader.h"

#include "platform/Codepage.h"

#include <QFileInfo>

AnsiLineReader::AnsiLineReader(const QString &sPath) : m_file(sPath)
{
    // QFile would open a folder for reading on some systems; only plain
    // files are text files here.
    m_open = QFileInfo(sPath).isFile() && m_file.open(QIODevice::ReadOnly);
}

bool AnsiLineReader::next(QString &sLine)
{
    sLine.clear();
    if (!m_open || m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty())
        return false;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    ++m_lineNo;
    sLine = Codepage::fromAnsi(bytes);
    return true;
}
