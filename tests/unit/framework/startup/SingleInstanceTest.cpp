/*
 * Tests SingleInstance, which lets one copy of a tool claim the right to run. claim() is true for
 * the first copy of a title and false while another copy of that title holds it. Each case gives
 * XDG_RUNTIME_DIR and TMPDIR fresh private folders and plants a lock file, junk, a folder or a
 * running instance there. The stale, garbled and foreign locks in the table must not block a
 * start, while a live claim by the same title must. After every successful claim, a second
 * SingleInstance of that title must be refused.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process id that belonged to a process a moment ago and belongs to none now.
qint64 deadPid()
{
    // The child exits at once, and waitpid reaps it, so its id names no process, not even a
    // zombie.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a folder refuse new entries even to root (which ignores permission bits).
bool makeImmutable(const QString &folder, bool on)
{
    // chattr +i makes the folder immutable, which even root must clear before adding entries. Any
    // failure, whether no chattr, an unsupported file system or no privilege, gives false.
    const QString command = QStringLiteral("chattr %1i '%2' 2>/dev/null").arg(on ? '+' : '-').arg(folder);
    return std::system(command.toLocal8Bit().constData()) == 0;
}

// Each case prepares the runtime folder (and its lock) before a copy of the tool starts.
struct LockCase {
    const char *name;
    // prepare may push live instances into running; they stay claimed until the case's loop pass
    // ends.
    std::function<void(const QString &runtime, std::vector<std::unique_ptr<SingleInstance>> &running)> prepare;
    bool starts;
};

TEST(SingleInstance, StartsUnlessACopyReallyRuns)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QString lock = QStringLiteral("/Sumlet.lock");
    const LockCase cases[] = {
        {"no lock", [](const QString &, auto &) {}, true},
        {"an empty lock file", [&](const QString &runtime, auto &) { writeFile(runtime + lock, ""); }, true},
        {"a lock file of garbage",
         [&](const QString &runtime, auto &) { writeFile(runtime + lock, "\xff\xfe garbage\n\n\x01"); }, true},
        {"a lock naming a process that no longer exists",
         [&](const QString &runtime, auto &) {
             // Same three-line form as the other lock cases, with this machine's host name, so
             // only the dead pid sets it apart.
             writeFile(runtime + lock, QByteArray::number(deadPid()) + "\nSumlet\n" + host + "\n");
         },
         true},
        {"a lock naming a live process of another program",
         [&](const QString &runtime, auto &) {
             // The parent of the test process is alive but runs under another name.
             writeFile(runtime + lock, QByteArray::number(getppid()) + "\nctest\n" + host + "\n");
         },
         true},
        {"a lock naming this very process, held by nobody",
         [&](const QString &runtime, auto &) {
             // This process is alive, but no SingleInstance in it holds a claim.
             writeFile(runtime + lock, QByteArray::number(getpid()) + "\nsingle_instance_test\n" + host + "\n");
         },
         true},
        {"a folder in the lock's place", [&](const QString &runtime, auto &) { QDir(runtime).mkdir("Sumlet.lock"); },
         true},
        {"a copy of the tool runs",
         [](const QString &, auto &running) {
             running.push_back(std::make_unique<SingleInstance>("Sumlet"));
             ASSERT_TRUE(running.back()->claim());
         },
         false},
        {"a copy of another tool runs",
         [](const QString &, auto &running) {
             running.push_back(std::make_unique<SingleInstance>("Datelet"));
             ASSERT_TRUE(running.back()->claim());
         },
         true},
        {"a copy runs with a folder in the lock's place",
         [](const QString &runtime, auto &running) {
             // Even with a folder blocking the usual lock path, a copy's claim succeeds and must
             // then refuse the next copy.
             QDir(runtime).mkdir("Sumlet.lock");
             running.push_back(std::make_unique<SingleInstance>("Sumlet"));
             ASSERT_TRUE(running.back()->claim());
         },
         false},
    };
    for (const LockCase &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir runtime;
        QTemporaryDir temp;
        ASSERT_TRUE(runtime.isValid() && temp.isValid());
        // Owner-only access, which the XDG base directory rules require of a runtime folder.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        std::vector<std::unique_ptr<SingleInstance>> running;
        row.prepare(runtime.path(), running);

        SingleInstance instance("Sumlet");
        // For each case where the start is allowed, the new instance holds the claim, so a second
        // copy is refused.
        EXPECT_EQ(instance.claim(), row.starts);
        if (row.starts) {
            // It holds the lock now: the next copy is refused.
            SingleInstance next("Sumlet");
            EXPECT_FALSE(next.claim());
        }
    }
    // The environment is process-wide; it is cleared so that later tests do not see the deleted
    // folders.
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("TMPDIR");
}

// A runtime folder that refuses every new file: the tool starts, and still once only.
TEST(SingleInstance, UnwritableRuntimeFolderStillStartsOnce)
{
    QTemporaryDir runtime;
    QTemporaryDir temp;
    ASSERT_TRUE(runtime.isValid() && temp.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Without the immutable attribute, root could still create files here, so the test cannot show
    // what it means to.
    if (!makeImmutable(runtime.path(), true))
        GTEST_SKIP() << "the file system here cannot make a folder read-only for root";
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        SingleInstance first("Sumlet");
        EXPECT_TRUE(first.claim());
        SingleInstance second("Sumlet");
        EXPECT_FALSE(second.claim());
    }
    // Cleared again so that QTemporaryDir can delete the folder.
    makeImmutable(runtime.path(), false);
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("TMPDIR");
}

} // namespace
