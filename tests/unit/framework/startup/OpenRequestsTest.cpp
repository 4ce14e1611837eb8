/*
 * Tests the channel that lets a later start of a tool reach the copy already running. The running
 * copy's OpenRequestServer listens on "<title>.socket" in XDG_RUNTIME_DIR, and sendOpenRequest or
 * sendQuitRequest talks to it. The server only acts while the Qt event loop runs. So each test
 * sends from a worker thread and spins processEvents on the test thread until the send returns.
 * Each open request the server takes appends its user time to requests, in order of arrival. Raw
 * sockets act as peers that are not the tool, to check what the server answers and when it hangs
 * up.
 */
#include "OpenRequests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <functional>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Lets gtest print QString values in failure messages. It sits in Qt's namespace so that
// argument-dependent lookup finds it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class OpenRequests : public ::testing::Test {
protected:
    // One QCoreApplication serves the whole suite. It is static, so it outlives every test, and
    // argc and argv are static too because the application keeps referring to them.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "open_requests_test";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // Set before the server is made, so its socket lands in this test's own folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        server.emplace(QStringLiteral("Sumlet"));
        QObject::connect(&*server, &OpenRequestServer::openRequested, [this](quint32 time) { requests << time; });
    }

    QString socketPath() const { return runtime.filePath(QStringLiteral("Sumlet.socket")); }

    // Runs the event loop until the request sent from another thread is answered.
    bool send(quint32 userTime, int timeoutMs, const std::function<void()> &meanwhile = {})
    {
        // Runs on another thread: the server answers only while this thread is processing events,
        // so a send made here would wait on nothing.
        std::future<bool> sent = std::async(std::launch::async, [=] {
            return sendOpenRequest(QStringLiteral("Sumlet"), userTime, timeoutMs);
        });
        // meanwhile runs on the test thread while the send is in flight, for example to start
        // listening late.
        if (meanwhile)
            meanwhile();
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        // One more pass after the send has finished, so that events the server still has queued
        // are handled before the caller checks requests.
        QCoreApplication::processEvents();
        return sent.get();
    }

    // A raw connection to the socket, as a program that is not ours would make.
    int connectRaw() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        // Copies the path without a terminating zero. sun_path was zeroed by the braces above, so
        // the name stays terminated as long as it fits.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        return fd;
    }

    // What the server sends back before it closes the connection.
    static QByteArray answerTo(int fd)
    {
        QByteArray answer;
        char buffer[16];
        const QDeadlineTimer deadline(5000);
        // Polls without blocking and runs the event loop in between, because the server acts only
        // then. A recv of 0 means the server closed the connection, and the loop gives up after 5
        // seconds.
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents();
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0)
                return answer;
            if (got > 0)
                answer.append(buffer, got);
        }
        ADD_FAILURE() << "the connection was not closed";
        return answer;
    }

    QTemporaryDir runtime;
    std::optional<OpenRequestServer> server;
    QList<quint32> requests;
};

} // namespace

TEST_F(OpenRequests, ASecondStartReachesTheRunningCopyThroughASocketOnlyTheUserCanUse)
{
    ASSERT_TRUE(server->listen());
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Every group and other permission bit must be clear, so only the owner can connect.
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);

    EXPECT_TRUE(send(1234, 0));
    // A user time of 0 is passed on as it is, not dropped.
    EXPECT_TRUE(send(0, 0));
    EXPECT_EQ(requests, (QList<quint32>{1234, 0}));
}

TEST_F(OpenRequests, AQuitRequestIsTakenAndRunsTheExitCommandOnce)
{
    int quits = 0;
    QObject::connect(&*server, &OpenRequestServer::quitRequested, [&quits] { ++quits; });
    // Nobody listens and the timeout is 0, so the quit fails at once.
    EXPECT_FALSE(sendQuitRequest(QStringLiteral("Sumlet"), 0)) << "no copy listens yet";
    ASSERT_TRUE(server->listen());
    std::future<bool> sent =
        std::async(std::launch::async, [] { return sendQuitRequest(QStringLiteral("Sumlet"), 5000); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(sent.get());
    QCoreApplication::processEvents();
    // quitRequested fires exactly once for the one quit request, and openRequested not at all.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(requests.isEmpty()) << "a quit opens no panel";
}

TEST_F(OpenRequests, ARequestWaitsForACopyStillStartingUpUntilItsTimeRunsOut)
{
    // Nobody listens during the 300 ms allowed, so the send gives up and reports false.
    EXPECT_FALSE(send(7, 300));
    // The server starts listening 300 ms into a 10-second allowance, and the request still gets
    // through.
    EXPECT_TRUE(send(8, 10000, [this] {
        QThread::msleep(300);
        ASSERT_TRUE(server->listen());
    }));
    EXPECT_EQ(requests, QList<quint32>{8});
}

TEST_F(OpenRequests, ASocketLeftByACopyThatDiedIsReplacedAndTheSocketGoesWithItsCopy)
{
    // A socket file nobody listens on, as a copy that was killed leaves it.
    {
        OpenRequestServer dead(QStringLiteral("Sumlet"));
        ASSERT_TRUE(dead.listen());
        // A hard link keeps the socket file after the server removes its own name, as a killed
        // copy would leave it.
        ASSERT_EQ(::link(QFile::encodeName(socketPath()).constData(),
                         QFile::encodeName(socketPath() + QStringLiteral(".kept")).constData()),
                  0);
    }
    // Destroying a server removes its socket file.
    EXPECT_FALSE(QFile::exists(socketPath()));
    ASSERT_EQ(::rename(QFile::encodeName(socketPath() + QStringLiteral(".kept")).constData(),
                       QFile::encodeName(socketPath()).constData()),
              0);
    // A socket file that nobody listens on fails the send at once, with timeout 0.
    EXPECT_FALSE(send(1, 0));

    // Listening succeeds over the stale file and serves the next request.
    ASSERT_TRUE(server->listen());
    EXPECT_TRUE(send(2, 0));
    EXPECT_EQ(requests, QList<quint32>{2});
    // Nothing but the socket is left in the folder.
    EXPECT_EQ(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Sumlet.socket")});
}

TEST_F(OpenRequests, APeerThatSendsNoRequestIsTurnedAwayAndTheNextOneIsServed)
{
    ASSERT_TRUE(server->listen());
    const struct {
        const char *name;
        QByteArray sent;
    } peers[] = {
        {"another word", "close 5\n"},
        {"a long text with no line end", QByteArray(64, 'x')},
        {"nothing at all", ""},
    };
    for (const auto &peer : peers) {
        SCOPED_TRACE(peer.name);
        const int fd = connectRaw();
        ASSERT_EQ(::send(fd, peer.sent.constData(), size_t(peer.sent.size()), 0), peer.sent.size());
        // With nothing to send, closing the writing side gives the server end-of-file.
        if (peer.sent.isEmpty())
            ::shutdown(fd, SHUT_WR);
        // Each of these peers gets no answer at all, and the connection is closed.
        EXPECT_EQ(answerTo(fd), QByteArray());
        ::close(fd);
    }
    // A request that comes in pieces is read whole.
    const int fd = connectRaw();
    ASSERT_EQ(::send(fd, "op", 2, 0), 2);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Events were processed between the two pieces, so the server must hold "op" until the line
    // end arrives. The answer to a served request is "1".
    ASSERT_EQ(::send(fd, "en 99\n", 6, 0), 6);
    EXPECT_EQ(answerTo(fd), QByteArray("1"));
    ::close(fd);
    EXPECT_TRUE(send(3, 0));
    EXPECT_EQ(requests, (QList<quint32>{99, 3}));
}
