#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

// How `--open` reaches the copy of a tool that runs: a local socket in the user's own
// runtime folder, beside the single-instance lock, that only the user can connect to.
// The running copy listens; a second start with --open connects, asks for the panel and
// ends. The socket is a plain Unix-domain one watched by the event loop: Qt's network
// library would cost each tool over a megabyte of memory for it.
class OpenRequestServer : public QObject {
    Q_OBJECT
public:
    explicit OpenRequestServer(const QString &title, QObject *parent = nullptr);
    ~OpenRequestServer() override;
    // Starts listening; false when the socket cannot be made (the tool runs on without).
    bool listen();

signals:
    // A request to open the panel, with the time of the user's action that started the
    // request (0 when unknown).
    void openRequested(quint32 userTime);

private:
    struct Connection;
    void acceptConnections();
    void readRequest(int fd);
    void closeConnection(int fd);
    void stopListening();

    QString m_path;
    int m_listener = -1;
    QSocketNotifier *m_listenerNotifier = nullptr;
    std::map<int, std::unique_ptr<Connection>> m_connections;
};

// Asks the running copy of a tool to open its panel; true once the request was taken.
// Tries until timeoutMs have passed, for a copy that is still starting up.
bool sendOpenRequest(const QString &title, quint32 userTime, int timeoutMs);
