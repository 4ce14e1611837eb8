#pragma once

#include "GlobalHotKey.h"

#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

// The hot key through the desktop portal's global shortcuts, the way a Wayland session
// gives programs a key of their own: a session with one shortcut bound with the key as
// its preferred trigger; the portal's Activated opens the panel. Releasing the key
// closes the session.
class PortalGlobalHotKey : public GlobalHotKey {
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;
    ~PortalGlobalHotKey() override;

    // True when the session bus has the portal with its global shortcuts.
    static bool portalPresent();

    bool registerHotKey(int code, int modifiers) override;
    void unregisterHotKey() override;

private slots:
    void requestAnswered(uint response, const QVariantMap &results);
    void shortcutActivated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
                           const QVariantMap &options);

private:
    // Makes a portal request and waits for its answer; false when refused or lost.
    bool request(const QString &method, const QList<QVariant> &arguments, QVariantMap &results);

    QString m_session;
    bool m_answered = false;
    uint m_response = 2;
    QVariantMap m_results;
};
