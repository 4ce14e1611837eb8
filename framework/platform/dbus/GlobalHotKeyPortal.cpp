#include "GlobalHotKeyPortal.h"

#include "PortalTrigger.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString shortcutId = QStringLiteral("open-panel");
// A portal may ask the user before it binds a key: an answer is awaited that long.
constexpr int answerTimeoutMs = 120000;

struct NewShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &arg, const NewShortcut &shortcut)
{
    arg.beginStructure();
    arg << shortcut.id << shortcut.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, NewShortcut &shortcut)
{
    arg.beginStructure();
    arg >> shortcut.id >> shortcut.properties;
    arg.endStructure();
    return arg;
}

QString token()
{
    static int count = 0;
    return QStringLiteral("traylets%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// The portal names request and session objects after the caller's unique bus name.
QString objectPath(const QString &kind, const QString &handleToken)
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + handleToken;
}

} // namespace

Q_DECLARE_METATYPE(NewShortcut)

PortalGlobalHotKey::PortalGlobalHotKey(QObject *parent)
    : GlobalHotKey(parent)
{
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(answerTimeoutMs);
    connect(&m_answerTimer, &QTimer::timeout, this, &PortalGlobalHotKey::fail);
}

PortalGlobalHotKey::~PortalGlobalHotKey()
{
    unregisterHotKey();
}

bool PortalGlobalHotKey::portalPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    // Starts the portal when it is activatable and not running yet.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void PortalGlobalHotKey::ask(const QString &method, QList<QVariant> arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString handleToken = token();
    QVariantMap options = arguments.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), handleToken);
    arguments.append(options);

    // The answer comes as a signal on a request object whose path is known beforehand:
    // listen there before asking, so that a quick answer is not missed.
    m_request = objectPath(QStringLiteral("request"), handleToken);
    bus.connect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                SLOT(requestAnswered(uint, QVariantMap, QDBusMessage)));
    m_answerTimer.start();

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    const QString request = m_request;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        if (watcher->isError() && request == m_request)
            fail();
    });
}

void PortalGlobalHotKey::dropRequest()
{
    if (m_request.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                                             SLOT(requestAnswered(uint, QVariantMap, QDBusMessage)));
    m_answerTimer.stop();
    m_request.clear();
}

void PortalGlobalHotKey::requestAnswered(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    // An answer already on its way when its request was given up still arrives: it is
    // about a key no longer wanted.
    if (m_request.isEmpty() || message.path() != m_request)
        return;
    dropRequest();
    if (response != 0) {
        fail();
        return;
    }
    if (m_binding)
        return; // bound: the key is ours
    const QString session = results.value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty()) {
        fail();
        return;
    }
    m_session = session;
    QDBusConnection::sessionBus().connect(
        portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));

    NewShortcut shortcut{shortcutId,
                         {{QStringLiteral("description"), QStringLiteral("Open %1").arg(QCoreApplication::applicationName())},
                          {QStringLiteral("preferred_trigger"), m_trigger}}};
    m_binding = true;
    ask(QStringLiteral("BindShortcuts"), {QVariant::fromValue(QDBusObjectPath(session)),
                                          QVariant::fromValue(QList<NewShortcut>{shortcut}), QString(), QVariantMap()});
}

bool PortalGlobalHotKey::registerHotKey(int code, int modifiers)
{
    unregisterHotKey();
    const QString trigger = portalTrigger(code, modifiers);
    if (trigger.isEmpty() || !QDBusConnection::sessionBus().isConnected())
        return false;
    static const bool typesRegistered = [] {
        qDBusRegisterMetaType<NewShortcut>();
        qDBusRegisterMetaType<QList<NewShortcut>>();
        return true;
    }();
    (void)typesRegistered;

    m_trigger = trigger;
    // The session's path is known beforehand too: a key given up before the portal has
    // answered still has its session closed.
    const QString sessionToken = token();
    m_session = objectPath(QStringLiteral("session"), sessionToken);
    m_binding = false;
    ask(QStringLiteral("CreateSession"), {QVariantMap{{QStringLiteral("session_handle_token"), sessionToken}}});
    return true;
}

void PortalGlobalHotKey::unregisterHotKey()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_request.isEmpty()) {
        // Ends whatever the portal may still be asking the user about the key.
        bus.call(QDBusMessage::createMethodCall(portalService, m_request, requestInterface, QStringLiteral("Close")),
                 QDBus::NoBlock);
        dropRequest();
    }
    m_binding = false;
    if (m_session.isEmpty())
        return;
    bus.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                   SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // Closing the session releases its shortcuts.
    QDBusMessage close = QDBusMessage::createMethodCall(portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                                                        QStringLiteral("Close"));
    bus.call(close, QDBus::NoBlock);
    m_session.clear();
}

void PortalGlobalHotKey::fail()
{
    unregisterHotKey();
    emit failed();
}

void PortalGlobalHotKey::shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                           const QVariantMap &)
{
    if (session.path() == m_session && id == shortcutId)
        emit triggered(0);
}
