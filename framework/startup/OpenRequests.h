#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

// How `--open` and `--quit` reach the copy of a tool that runs: a local socket in the
// user's own runtime folder, beside the single-instance lock, that only the user can
// connect to. The running copy listens; a second start connects, asks for the panel (or
// for the Exit command) and ends. The socket is a plain Unix-domain one watched by the
// event loop: Qt's network library would cost each tool over a megabyte of memory for it.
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
    // A request to run the Exit command, which asks the user first.
    void quitRequested();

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

// Asks the running copy of a tool to run its Exit command; false when no copy answers
// within timeoutMs.
bool sendQuitRequest(const QString &title, int timeoutMs);
