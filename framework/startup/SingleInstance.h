#pragma once

#include <QLockFile>
#include <QString>

// One running copy per tool: a lock file in the user's runtime folder. A lock left
// behind by a copy that died is recognised as stale and taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &title);
    // True when this copy is the only one; it then holds the lock until it ends.
    bool claim();

private:
    QLockFile m_lock;
};
