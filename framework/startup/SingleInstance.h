#pragma once

#include <QLockFile>
#include <QString>

#include <optional>

// One running copy per tool: a lock file in the user's runtime folder. A lock left
// behind by a copy that died, or a file in the lock's place that no copy holds (empty,
// garbage, naming a process of another program), is taken over. Where the runtime folder
// cannot hold the lock (a folder in its place, no right to write), a lock of the user's
// own in the temporary folder stands in; where neither can be had, the tool runs without
// one rather than refuse to start.
class SingleInstance {
public:
    explicit SingleInstance(const QString &title);
    // False only when another copy of the tool holds the lock.
    bool claim();

private:
    enum class Outcome { Taken, HeldByAnother, Unusable };
    Outcome claimAt(const QString &path);

    QString m_title;
    std::optional<QLockFile> m_lock;
};
