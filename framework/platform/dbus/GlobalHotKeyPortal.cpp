#include "GlobalHotKeyPortal.h"

#include "PortalAnswer.h"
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

// A request's handle token: new for each request of the process.
QString token()
{
    static int count = 0;
    return QStringLiteral("traylets%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// The session's handle token: the same for the tool at every start, since desktops keep
// the keys of its shortcuts under it (Plasma names the tool's shortcut group after it).
QString sessionToken()
{
    QString name = QCoreApplication::applicationName();
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = QLatin1Char('_');
    }
    return QStringLiteral("traylets_") + name;
}

// The one shortcut of the session, with the key as its preferred trigger.
PortalShortcutList shortcutList(const QString &trigger)
{
    return {{shortcutId,
             {{QStringLiteral("description"), QStringLiteral("Open %1").arg(QCoreApplication::applicationName())},
              {QStringLiteral("preferred_trigger"), trigger}}}};
}

// The portal names request and session objects after the caller's unique bus name.
QString objectPath(const QString &kind, const QString &handleToken)
{
    QString sender = QDBusConnection::sessionBus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + handleToken;
}

} // namespace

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

void PortalGlobalHotKey::requestAnswered(uint response, const QVariantMap &answer, const QDBusMessage &message)
{
    // An answer already on its way when its request was given up still arrives: it is
    // about a key no longer wanted.
    if (m_request.isEmpty() || message.path() != m_request)
        return;
    // The list of shortcuts is read once, here: it is looked at more than once below.
    QVariantMap results = answer;
    results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(listedShortcuts(answer)));
    dropRequest();
    if (response != 0) {
        fail();
        return;
    }
    if (m_binding) {
        // An answer of yes that leaves the shortcut out, or without a key, binds nothing.
        if (shortcutState(results, shortcutId) != ShortcutState::Bound)
            fail();
        else
            reportKey(results);
        return;
    }
    sessionCreated(results);
}

void PortalGlobalHotKey::sessionCreated(const QVariantMap &results)
{
    const QString session = results.value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty()) {
        fail();
        return;
    }
    m_session = session;

    // A desktop that lists the shortcut in this answer took it from the session's options
    // (Plasma 5.27 does): bound, or given no key. Asking again would only make it ask the
    // user (Plasma 5.27 opens its shortcut settings at every BindShortcuts), which is for
    // a key the user has just chosen. Otherwise it is bound the documented way.
    const ShortcutState state = shortcutState(results, shortcutId);
    if (state != ShortcutState::NotListed && !m_chosenNow) {
        if (state != ShortcutState::Bound)
            fail();
        else
            reportKey(results);
        return;
    }
    m_binding = true;
    ask(QStringLiteral("BindShortcuts"), {QVariant::fromValue(QDBusObjectPath(session)),
                                          QVariant::fromValue(shortcutList(m_trigger)), QString(), QVariantMap()});
}

bool PortalGlobalHotKey::registerHotKey(int code, int modifiers, Claim claim)
{
    unregisterHotKey();
    const QString trigger = portalTrigger(code, modifiers);
    if (trigger.isEmpty() || !QDBusConnection::sessionBus().isConnected())
        return false;
    registerPortalShortcutTypes();

    m_trigger = trigger;
    m_code = code;
    m_modifiers = modifiers;
    m_chosenNow = claim == Claim::ChosenNow;
    // The session's path is known beforehand too: a key given up before the portal has
    // answered still has its session closed.
    const QString session = sessionToken();
    m_session = objectPath(QStringLiteral("session"), session);
    m_binding = false;
    // Listen for the key before the session exists: a desktop that binds it at once may
    // report a press before its answer to CreateSession has been read here.
    QDBusConnection::sessionBus().connect(
        portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    ask(QStringLiteral("CreateSession"), {QVariantMap{{QStringLiteral("session_handle_token"), session},
                                                      {QStringLiteral("shortcuts"), QVariant::fromValue(shortcutList(trigger))}}});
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

void PortalGlobalHotKey::reportKey(const QVariantMap &results)
{
    const QString description = shortcutTriggerDescription(results, shortcutId);
    // An answer that names no trigger at all leaves the key as asked for.
    if (description.isEmpty())
        return;
    const std::optional<PortalKey> key = keyFromTriggerDescription(description);
    int code = key ? key->code : 0;
    int modifiers = key ? key->modifiers : 0;
    // Two codes may stand for one key (Print): the key asked for keeps its own.
    if (key && portalTrigger(code, modifiers) == m_trigger) {
        code = m_code;
        modifiers = m_modifiers;
    }
    emit keyReported(code, modifiers, description, m_chosenNow);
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
