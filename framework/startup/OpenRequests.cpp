#include "OpenRequests.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The requests: "open", a space, the user's time and a line feed; or "quit" and a line
// feed.
constexpr qsizetype longestRequest = 32;
// The answer that says the panel was asked for.
constexpr char taken = '1';

QString socketPath(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(title + QStringLiteral(".socket"));
}

// The socket address of a path; false where the path does not fit one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

int newSocket(int flags)
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
}

// A socket bound to the path that only the user may connect to. It is bound inside a
// folder of its own that only the user can enter, given its mode there and then moved
// into place, so no other user can connect in between.
int bindPrivately(const QString &path)
{
    const QByteArray folderTemplate = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    QByteArray folder = folderTemplate;
    if (!::mkdtemp(folder.data()))
        return -1;
    const QByteArray inside = folder + "/s";
    const QByteArray target = QFile::encodeName(path);
    int fd = newSocket(SOCK_NONBLOCK);
    sockaddr_un address;
    const bool bound = fd >= 0 && addressOf(QFile::decodeName(inside), address) &&
                       ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                       ::chmod(inside.constData(), S_IRUSR | S_IWUSR) == 0 &&
                       ::rename(inside.constData(), target.constData()) == 0;
    if (!bound) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        ::unlink(inside.constData());
    }
    ::rmdir(folder.constData());
    return fd;
}

// Writes all of the bytes unless the peer is gone or does not take them in time.
bool writeAll(int fd, const char *data, size_t size, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written > 0) {
            data += written;
            size -= size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd watched{fd, POLLOUT, 0};
            if (::poll(&watched, 1, int(qMax<qint64>(1, deadline.remainingTime()))) > 0)
                continue;
        }
        return false;
    }
    return true;
}

} // namespace

struct OpenRequestServer::Connection {
    QSocketNotifier *notifier;
    QByteArray received;
};

OpenRequestServer::OpenRequestServer(const QString &title, QObject *parent)
    : QObject(parent)
    , m_path(socketPath(title))
{
}

OpenRequestServer::~OpenRequestServer()
{
    while (!m_connections.empty())
        closeConnection(m_connections.begin()->first);
    stopListening();
}

bool OpenRequestServer::listen()
{
    stopListening();
    // Only the copy that holds the single-instance lock listens, so a socket left by a
    // copy that died is replaced.
    m_listener = bindPrivately(m_path);
    if (m_listener < 0 || ::listen(m_listener, 8) != 0) {
        stopListening();
        return false;
    }
    m_listenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this, &OpenRequestServer::acceptConnections);
    return true;
}

void OpenRequestServer::stopListening()
{
    delete m_listenerNotifier;
    m_listenerNotifier = nullptr;
    if (m_listener >= 0) {
        // The socket goes with the copy that listened on it.
        ::close(m_listener);
        m_listener = -1;
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

void OpenRequestServer::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readRequest(fd); });
        m_connections[fd] = std::make_unique<Connection>(Connection{notifier, {}});
    }
}

void OpenRequestServer::readRequest(int fd)
{
    Connection &connection = *m_connections.at(fd);
    char buffer[64];
    ssize_t got;
    do {
        got = ::recv(fd, buffer, sizeof buffer, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (got <= 0) {
        closeConnection(fd); // the peer went away, or the socket failed
        return;
    }
    connection.received.append(buffer, got);
    const qsizetype end = connection.received.indexOf('\n');
    if (end < 0) {
        // A peer that sends no line in reasonable length is not ours.
        if (connection.received.size() > longestRequest)
            closeConnection(fd);
        return;
    }
    const QList<QByteArray> words = connection.received.left(qMin(end, longestRequest)).trimmed().split(' ');
    const QByteArray request = words.value(0);
    if (request == "open" || request == "quit")
        writeAll(fd, &taken, 1, 1000);
    closeConnection(fd);
    // The Exit command asks its question after the requester has its answer.
    if (request == "open")
        emit openRequested(words.value(1).toUInt());
    else if (request == "quit")
        QMetaObject::invokeMethod(this, &OpenRequestServer::quitRequested, Qt::QueuedConnection);
}

void OpenRequestServer::closeConnection(int fd)
{
    const auto found = m_connections.find(fd);
    if (found == m_connections.end())
        return;
    // Often called from the notifier's own signal: it goes once that has returned.
    found->second->notifier->setEnabled(false);
    found->second->notifier->deleteLater();
    m_connections.erase(found);
    ::close(fd);
}

namespace {

bool sendRequest(const QString &title, const QByteArray &request, int timeoutMs)
{
    sockaddr_un address;
    if (!addressOf(socketPath(title), address))
        return false;
    const QByteArray line = request + '\n';
    const QDeadlineTimer deadline(timeoutMs);
    do {
        // Never blocking: a copy whose queue of connections is full is tried again.
        const int fd = newSocket(SOCK_NONBLOCK);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            bool answered = false;
            if (writeAll(fd, line.constData(), size_t(line.size()), 1000)) {
                pollfd watched{fd, POLLIN, 0};
                char answer = 0;
                answered = ::poll(&watched, 1, int(qMax<qint64>(1000, deadline.remainingTime()))) > 0 &&
                           ::recv(fd, &answer, 1, 0) == 1 && answer == taken;
            }
            ::close(fd);
            return answered;
        }
        ::close(fd);
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

bool sendOpenRequest(const QString &title, quint32 userTime, int timeoutMs)
{
    return sendRequest(title, "open " + QByteArray::number(userTime), timeoutMs);
}

bool sendQuitRequest(const QString &title, int timeoutMs)
{
    return sendRequest(title, "quit", timeoutMs);
}
