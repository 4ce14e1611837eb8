#pragma once

#include "platform/GlobalHotKey.h"

#include <QDBusObjectPath>
#include <QString>
#include <QTimer>
#include <QVariantMap>

class QDBusMessage;

// The hot key through the desktop portal's global shortcuts, the way a Wayland session
// gives programs a key of their own: a session with one shortcut whose preferred trigger
// is the key; the portal's Activated opens the panel. Releasing the key closes the
// session.
//
// The shortcut goes in CreateSession's options, which is where Plasma 5.27's portal
// binds it (with the key the desktop already keeps for the tool, if the user changed it
// there), and, where CreateSession's answer does not list it, or the user has just chosen
// the key, in BindShortcuts, the portal's documented way (a desktop may ask the user then;
// Plasma 5.27 opens its shortcut settings). The key is the tool's only once an answer
// lists the shortcut with a trigger. That trigger is the key the desktop holds, which
// may not be the one asked for (the user changed it in the desktop's settings): it is
// passed on in keyReported.
//
// The session's handle token is the tool's own, the same at every start: desktops keep
// the user's choice of key under it.
//
// Each answer comes later, through a Response signal: nothing here waits for it.
// registerHotKey asks and returns; a refusal, an error, an answer without the shortcut or
// no answer in time ends in failed(). Only the answer to the request now outstanding
// counts.
class PortalGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    explicit PortalGlobalHotKey(QObject *parent = nullptr);
    ~PortalGlobalHotKey() override;

    // True when the session bus has the portal with its global shortcuts.
    static bool portalPresent();

    bool registerHotKey(int code, int modifiers, Claim claim) override;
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
    void sessionCreated(const QVariantMap &results);
    // Passes on the key an answer that bound the shortcut lists.
    void reportKey(const QVariantMap &results);

    QString m_trigger;
    // The key asked for, as registerHotKey took it.
    int m_code = 0;
    int m_modifiers = 0;
    // Whether the user has just chosen the key, so that the desktop may ask about it.
    bool m_chosenNow = false;
    // The session, from the moment it is asked for: its path is known beforehand.
    QString m_session;
    // The request whose answer is awaited; empty when none is.
    QString m_request;
    // Whether that request is BindShortcuts rather than CreateSession.
    bool m_binding = false;
    QTimer m_answerTimer;
};
