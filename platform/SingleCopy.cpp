#include "SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString SingleCopy::lockPath(const QString &dataFolder)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return dir + "/Tarnix-" + QString::fromLatin1(digest) + ".lock";
}

SingleCopy::SingleCopy(const QString &dataFolder)
    : m_lock(std::make_unique<QLockFile>(lockPath(dataFolder)))
{
    // Only a dead owner makes a lock stale; a copy that has run for hours
    // still holds it.
    m_lock->setStaleLockTime(0);
}

SingleCopy::~SingleCopy() = default;

bool SingleCopy::tryAcquire()
{
    m_error = false;
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    m_error = m_lock->error() != QLockFile::LockFailedError;
    return false;
}

bool SingleCopy::holds() const
{
    return m_lock->isLocked();
}
