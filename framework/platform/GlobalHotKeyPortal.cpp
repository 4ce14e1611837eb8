/*
 * Claims the hot key through the desktop portal's GlobalShortcuts interface on the session bus.
 * registerHotKey makes two portal requests in turn, CreateSession then BindShortcuts, each through
 * request(). request() subscribes to the request's Response signal, makes the call, then waits in
 * a nested event loop until requestAnswered records the answer. m_session, the session's object
 * path, marks a key as held, and unregisterHotKey closes it.
 */
#include "GlobalHotKeyPortal.h"

#include "PortalTrigger.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// Bound by BindShortcuts and matched again in shortcutActivated, so both uses must agree.
const QString shortcutId = QStringLiteral("open-panel");
// A portal may ask the user before it binds a key: wait for the answer that long.
constexpr int answerTimeoutMs = 120000;

// Marshalled as a D-Bus structure of the id followed by a string-to-variant map.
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

// Gives tokens such as traylets1234_1, then traylets1234_2, in process 1234, so each call and each
// process gets its own.
QString token()
{
    static int count = 0;
    return QStringLiteral("traylets%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

} // namespace

Q_DECLARE_METATYPE(NewShortcut)

PortalGlobalHotKey::~PortalGlobalHotKey()
{
    unregisterHotKey();
}

bool PortalGlobalHotKey::portalPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // A reply to Get of the interface's version property within five seconds counts as present; an
    // error or a timeout counts as absent.
    QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    // Starts the portal when it is activatable and not running yet.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool PortalGlobalHotKey::request(const QString &method, const QList<QVariant> &arguments, QVariantMap &results)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString handleToken = token();
    QList<QVariant> args = arguments;
    // The last argument must be the options map: it gets handle_token added and goes back in last
    // place.
    QVariantMap options = args.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), handleToken);
    args.append(options);

    // The answer comes as a signal on a request object whose path is known beforehand:
    // listen there before asking, so that a quick answer is not missed.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // For example, unique name :1.42 with token traylets1234_3 gives
    // .../request/1_42/traylets1234_3.
    const QString requestPath = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + handleToken;
    bus.connect(portalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                this, SLOT(requestAnswered(uint, QVariantMap)));
    m_answered = false;
    // Starts at 2, not 0, so only a Response actually received with code 0 can succeed.
    m_response = 2;
    m_results.clear();

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(args);
    // The reply only accepts the request; the outcome arrives later as Response, through the event
    // loop.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ReplyMessage && !m_answered) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        // The loop quits once an answer is in, checked every 10 ms, or after answerTimeoutMs with
        // m_answered still false.
        connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (m_answered)
                loop.quit();
        });
        timeout.start(answerTimeoutMs);
        poll.start(10);
        // The user's clicks on the tool's own windows wait: the question, if any, is the
        // portal's, in its own window.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Disconnected on every path, so a late Response cannot touch the state of a later request.
    bus.disconnect(portalService, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                   this, SLOT(requestAnswered(uint, QVariantMap)));
    results = m_results;
    // Success needs all three: the call was accepted, a Response came, and its code was 0.
    return reply.type() == QDBusMessage::ReplyMessage && m_answered && m_response == 0;
}

void PortalGlobalHotKey::requestAnswered(uint response, const QVariantMap &results)
{
    m_answered = true;
    m_response = response;
    m_results = results;
}

bool PortalGlobalHotKey::registerHotKey(int code, int modifiers)
{
    // The earlier session is closed first, so each failure below leaves nothing held.
    unregisterHotKey();
    const QString trigger = portalTrigger(code, modifiers);
    if (trigger.isEmpty())
        return false;
    // Registers the D-Bus types once per process, before the first shortcut list is marshalled.
    static const bool typesRegistered = [] {
        qDBusRegisterMetaType<NewShortcut>();
        qDBusRegisterMetaType<QList<NewShortcut>>();
        return true;
    }();
    (void)typesRegistered;

    QVariantMap created;
    QVariantMap sessionOptions{{QStringLiteral("session_handle_token"), token()}};
    if (!request(QStringLiteral("CreateSession"), {sessionOptions}, created))
        return false;
    const QString session = created.value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty())
        return false;
    m_session = session;

    // Subscribed for every session; shortcutActivated filters by session path and shortcut id.
    QDBusConnection::sessionBus().connect(
        portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));

    NewShortcut shortcut{shortcutId,
                         {{QStringLiteral("description"), QStringLiteral("Open %1").arg(QCoreApplication::applicationName())},
                          {QStringLiteral("preferred_trigger"), trigger}}};
    QVariantMap bound;
    const QList<QVariant> bindArguments{QVariant::fromValue(QDBusObjectPath(session)),
                                        QVariant::fromValue(QList<NewShortcut>{shortcut}), QString(), QVariantMap()};
    // A refused binding closes the session just made, so a false return means nothing is held.
    if (!request(QStringLiteral("BindShortcuts"), bindArguments, bound)) {
        unregisterHotKey();
        return false;
    }
    return true;
}

void PortalGlobalHotKey::unregisterHotKey()
{
    // An empty m_session means nothing is held, so repeated calls and the destructor's call do
    // nothing.
    if (m_session.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                   SLOT(shortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // Closing the session releases its shortcuts.
    QDBusMessage close = QDBusMessage::createMethodCall(portalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                                                        QStringLiteral("Close"));
    // The Close call is not waited for; clearing m_session stops Activated for the old session
    // from being accepted.
    bus.call(close, QDBus::NoBlock);
    m_session.clear();
}

void PortalGlobalHotKey::shortcutActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                           const QVariantMap &)
{
    // The key time passed on is 0; the portal's timestamp is not used.
    if (session.path() == m_session && id == shortcutId)
        emit triggered(0);
}
