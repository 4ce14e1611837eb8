#pragma once

#include "platform/GlobalHotKey.h"

#include <QDBusObjectPath>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class QDBusMessage;

// The hot key through the desktop portal's global shortcuts, the way a Wayland session
// gives programs a key of their own: a session with one shortcut bound with the key as
// its preferred trigger; the portal's Activated opens the panel. Releasing the key
// closes the session.
//
// The portal answers each request later, through a Response signal, and may first ask
// the user: nothing here waits for it. registerHotKey asks and returns; the session is
// created, the shortcut bound, and a refusal, an error or no answer in time ends in
// failed(). Only the answer to the request now outstanding counts.
class PortalGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    explicit PortalGlobalHotKey(QObject *parent = nullptr);
    ~PortalGlobalHotKey() override;

    // True when the session bus has the portal with its global shortcuts.
    static bool portalPresent();

    bool registerHotKey(int code, int modifiers) override;
    void unregisterHotKey() override;

private slots:
    void requestAnswered(uint response, const QVariantMap &results, const QDBusMessage &message);
    void shortcutActivated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
                           const QVariantMap &options);

private:
    // Makes a portal request; its answer comes to requestAnswered.
    void ask(const QString &method, QList<QVariant> arguments);
    // Stops listening for the outstanding request's answer.
    void dropRequest();
    void fail();

    QString m_trigger;
    // The session, from the moment it is asked for: its path is known beforehand.
    QString m_session;
    // The request whose answer is awaited; empty when none is.
    QString m_request;
    // Whether that request is BindShortcuts rather than CreateSession.
    bool m_binding = false;
    QTimer m_answerTimer;
};
