#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString lockPath(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(title + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &title)
    : m_lock(lockPath(title))
{
    // Never stale by age: only a lock whose owner is gone is taken over.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::claim()
{
    if (m_lock.tryLock(0))
        return true;
    // A lock whose process no longer exists is removed and taken.
    if (m_lock.error() == QLockFile::LockFailedError && m_lock.removeStaleLockFile())
        return m_lock.tryLock(0);
    return false;
}
