#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString runtimeLockPath(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(title + QStringLiteral(".lock"));
}

// The stand-in in the shared temporary folder, named for the user so that two users'
// copies do not stop each other.
QString fallbackLockPath(const QString &title)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("traylets-%1-%2.lock").arg(getuid()).arg(title));
}

} // namespace

SingleInstance::SingleInstance(const QString &title)
    : m_title(title)
{
}

SingleInstance::Outcome SingleInstance::claimAt(const QString &path)
{
    QLockFile &lock = m_lock.emplace(path);
    // Never stale by age: only a lock whose owner is gone is taken over.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Outcome::Taken;
    if (lock.error() != QLockFile::LockFailedError)
        return Outcome::Unusable; // no right to create it, or another failure of the folder
    const QFileInfo info(path);
    if (!info.isFile())
        return Outcome::Unusable; // a folder or some other thing in the lock's place
    // A running copy keeps a lock on its file open; a file nobody holds (left by a copy
    // that died, empty, garbage, naming some other program) is removed and taken.
    if (lock.removeStaleLockFile())
        return lock.tryLock(0) ? Outcome::Taken : Outcome::HeldByAnother;
    // Not removed: held by a running copy, unless the folder itself refuses the change.
    return QFileInfo(info.absolutePath()).isWritable() ? Outcome::HeldByAnother : Outcome::Unusable;
}

bool SingleInstance::claim()
{
    switch (claimAt(runtimeLockPath(m_title))) {
    case Outcome::Taken: return true;
    case Outcome::HeldByAnother: return false;
    case Outcome::Unusable: break;
    }
    switch (claimAt(fallbackLockPath(m_title))) {
    case Outcome::Taken: return true;
    case Outcome::HeldByAnother: return false;
    case Outcome::Unusable: break;
    }
    m_lock.reset();
    return true;
}
