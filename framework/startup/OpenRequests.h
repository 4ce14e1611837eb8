#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How `--open` reaches the copy of a tool that runs: a local socket in the user's own
// runtime folder, beside the single-instance lock, that only the user can connect to.
// The running copy listens; a second start with --open connects, asks for the panel and
// ends.
class OpenRequestServer : public QObject {
    Q_OBJECT
public:
    explicit OpenRequestServer(const QString &title, QObject *parent = nullptr);
    // Starts listening; false when the socket cannot be made (the tool runs on without).
    bool listen();

signals:
    // A request to open the panel, with the time of the user's action that started the
    // request (0 when unknown).
    void openRequested(quint32 userTime);

private:
    void readRequest();

    QString m_path;
    QLocalServer *m_server;
};

// Asks the running copy of a tool to open its panel; true once the request was taken.
// Tries until timeoutMs have passed, for a copy that is still starting up.
bool sendOpenRequest(const QString &title, quint32 userTime, int timeoutMs);
