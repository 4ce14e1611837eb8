#include "OpenRequests.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// The requests: "open", a space, the user's time and a line feed; or "quit" and a line
// feed.
constexpr qint64 longestRequest = 32;
// The answer that says the panel was asked for.
constexpr char taken = '1';

QString socketPath(const QString &title)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(title + QStringLiteral(".socket"));
}

} // namespace

OpenRequestServer::OpenRequestServer(const QString &title, QObject *parent)
    : QObject(parent)
    , m_path(socketPath(title))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    // A peer that sends no line in reasonable length is not ours.
                    if (socket->bytesAvailable() > longestRequest)
                        socket->abort();
                    return;
                }
                const QByteArray line = socket->readLine(longestRequest + 1).trimmed();
                const QList<QByteArray> words = line.split(' ');
                const QByteArray request = words.value(0);
                if (request == "open" || request == "quit") {
                    socket->write(&taken, 1);
                    socket->flush();
                }
                // The Exit command asks its question after the requester has its answer.
                if (request == "open")
                    emit openRequested(words.value(1).toUInt());
                else if (request == "quit")
                    QMetaObject::invokeMethod(this, &OpenRequestServer::quitRequested, Qt::QueuedConnection);
                socket->disconnectFromServer();
            });
        }
    });
}

bool OpenRequestServer::listen()
{
    // Only the copy that holds the single-instance lock listens, so a socket left by a
    // copy that died can be cleared away.
    QLocalServer::removeServer(m_path);
    return m_server->listen(m_path);
}

namespace {

bool sendRequest(const QString &title, const QByteArray &request, int timeoutMs)
{
    const QString path = socketPath(title);
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(qMax<qint64>(1, deadline.remainingTime()))) {
            socket.write(request + '\n');
            if (socket.waitForBytesWritten(1000) && socket.waitForReadyRead(qMax<qint64>(1000, deadline.remainingTime())))
                return socket.read(1) == QByteArray(1, taken);
            return false;
        }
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
