// The platform backends against the real services of a private desktop (Xvfb with a
// window manager, a session bus of its own), with stand-ins on the bus for the services
// whose answers the test must choose: a StatusNotifier watcher that starts late and
// restarts, and a desktop portal that refuses a key.
#include "platform/dbus/GlobalHotKeyPortal.h"
#include "platform/dbus/PortalAnswer.h"
#include "platform/dbus/StatusNotifierItem.h"
#include "platform/x11/Desktops.h"
#include "platform/x11/DisplayReach.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace {

// ---- The all-desktops property -------------------------------------------------------

std::optional<std::uint32_t> desktopOf(QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    free(atom);
    std::optional<std::uint32_t> value;
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<std::uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

TEST(AllDesktops, WindowAskedBeforeAndAfterShowingIsOnEveryDesktop)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the X11 platform";
    const std::uint32_t all = 0xFFFFFFFF;
    // Before it is shown: the property the window manager reads when it maps the window.
    QWidget before;
    before.resize(100, 60);
    showOnAllDesktops(&before);
    QCoreApplication::processEvents();
    EXPECT_EQ(desktopOf(before), all);
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    QTest::qWait(200);
    EXPECT_EQ(desktopOf(before), all) << "the window manager put it on one desktop";

    // On show already: the window manager is asked and moves it.
    QWidget after;
    after.resize(100, 60);
    after.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&after));
    QTest::qWait(200);
    ASSERT_NE(desktopOf(after), all) << "a new window starts on one desktop";
    showOnAllDesktops(&after);
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktopOf(after) == all; }, 3000)) << *desktopOf(after);
}

// ---- The display check ----------------------------------------------------------------

TEST(DisplayReach, OnlyAReachableServerCounts)
{
    const QByteArray running = qgetenv("DISPLAY");
    ASSERT_FALSE(running.isEmpty());
    EXPECT_TRUE(canOpenX11Display(running.constData()));
    const struct {
        const char *name;
        bool open;
    } rows[] = {
        {":9999", false},           // no server on that number
        {"nonsense", false},        // not a display name
        {"unix:9998.0", false},     // the socket form, nothing listening
        {"127.0.0.1:9997", false},  // TCP, nothing listening
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(canOpenX11Display(row.name), row.open);
    }
}

// ---- The StatusNotifier item and a watcher that comes late ----------------------------

class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    explicit FakeWatcher(QDBusConnection bus)
        : m_bus(bus)
    {
        m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots);
    }
    bool start() { return m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    void stop() { m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }

    QStringList registered;

public slots:
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }

private:
    QDBusConnection m_bus;
};

TEST(StatusNotifierItem, RegistersWithAWatcherThatStartsLaterAndWithEachRestart)
{
    QDBusConnection hostBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    ASSERT_TRUE(hostBus.isConnected());
    FakeWatcher watcher(hostBus);

    StatusNotifierItem item;
    item.setTitle(QStringLiteral("Sumlet"));
    ASSERT_TRUE(item.show());
    QTest::qWait(300);
    EXPECT_TRUE(watcher.registered.isEmpty()) << "no watcher runs yet";

    // The host starts after the tool.
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 1; }, 5000));
    EXPECT_EQ(watcher.registered.value(0), item.serviceName());

    // It restarts: the item registers again with the new one.
    watcher.stop();
    QTest::qWait(100);
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 2; }, 5000));
    EXPECT_EQ(watcher.registered.value(1), item.serviceName());

    // A hidden item stays away from the next one.
    item.hide();
    watcher.stop();
    QTest::qWait(100);
    ASSERT_TRUE(watcher.start());
    QTest::qWait(500);
    EXPECT_EQ(watcher.registered.size(), 2);
    watcher.stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
}

// ---- The portal's answers -------------------------------------------------------------

// Answers CreateSession and BindShortcuts through the Request object's Response signal,
// with the codes the test sets (0 yes, 1 the user said no, 2 otherwise ended).
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QDBusConnection bus)
        : m_bus(bus)
    {
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    uint createAnswer = 0;
    uint bindAnswer = 0;
    // As Plasma 5.27 does: the session's answer lists the shortcut, bound already.
    bool bindsWithSession = false;
    // The user presses the key as soon as the portal has answered.
    bool pressAtOnce = false;
    QStringList calls;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const QString method = message.member();
        if (message.interface() != QStringLiteral("org.freedesktop.portal.GlobalShortcuts") ||
            (method != QStringLiteral("CreateSession") && method != QStringLiteral("BindShortcuts")))
            return false;
        calls.append(method);
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value("handle_token").toString());
        const bool creating = method == QStringLiteral("CreateSession");
        const QString session = creating ? QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                               .arg(sender, options.value("session_handle_token").toString())
                                         : qdbus_cast<QDBusObjectPath>(message.arguments().constFirst()).path();
        // A yes lists the shortcut with the key it got.
        const QVariant bound = QVariant::fromValue(PortalShortcutList{
            {QStringLiteral("open-panel"), {{QStringLiteral("trigger_description"), QStringLiteral("Ctrl+A")}}}});
        QVariantMap results;
        if (creating)
            results.insert(QStringLiteral("session_handle"), session);
        if ((creating && bindsWithSession) || (!creating && bindAnswer == 0))
            results.insert(QStringLiteral("shortcuts"), bound);
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        const uint code = creating ? createAnswer : bindAnswer;
        const bool press = pressAtOnce && code == 0 && results.contains(QStringLiteral("shortcuts"));
        QTimer::singleShot(50, [bus = m_bus, request, code, results, press, session]() mutable {
            QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            response << code << results;
            bus.send(response);
            if (press) {
                QDBusMessage activated = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                                    QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                                    QStringLiteral("Activated"));
                activated << QVariant::fromValue(QDBusObjectPath(session)) << QStringLiteral("open-panel")
                          << qulonglong(0) << QVariantMap();
                bus.send(activated);
            }
        });
        return true;
    }

private:
    QDBusConnection m_bus;
};

// Runs body with a stand-in portal that answers on a bus connection of its own.
template <typename Body>
void withPortal(const QString &connectionName, Body body)
{
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    ASSERT_TRUE(portalBus.isConnected());
    {
        FakePortal portal(portalBus);
        body(portal);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

TEST(PortalHotKey, ARefusalAtEitherStepEndsInFailedAndAYesDoesNot)
{
    const struct {
        const char *name;
        uint create;
        uint bind;
        bool fails;
        int calls;
    } rows[] = {
        {"both granted", 0, 0, false, 2},
        {"session refused by the user", 1, 0, true, 1},
        {"session ended otherwise", 2, 0, true, 1},
        {"key refused by the user", 0, 1, true, 2},
        {"key ended otherwise", 0, 2, true, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        withPortal(QStringLiteral("portal-%1").arg(row.name), [&](FakePortal &portal) {
            portal.createAnswer = row.create;
            portal.bindAnswer = row.bind;
            PortalGlobalHotKey key;
            QSignalSpy failed(&key, &GlobalHotKey::failed);
            ASSERT_TRUE(key.registerHotKey('A', 2, GlobalHotKey::Claim::Stored));
            (void)QTest::qWaitFor([&] { return !failed.isEmpty() || portal.calls.size() >= row.calls; }, 5000);
            QTest::qWait(300); // the last answer, and anything it brings
            EXPECT_EQ(failed.size(), row.fails ? 1 : 0);
            EXPECT_EQ(portal.calls.size(), row.calls) << portal.calls.join(',').toStdString();
        });
    }
}

TEST(PortalHotKey, APressRightAfterTheAnswerTriggers)
{
    // The press reaches the bus before the tool has read the answer that bound the key.
    const struct {
        const char *name;
        bool bindsWithSession;
    } rows[] = {
        {"bound with the session", true},
        {"bound by BindShortcuts", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        withPortal(QStringLiteral("portal-press-%1").arg(row.name), [&](FakePortal &portal) {
            portal.bindsWithSession = row.bindsWithSession;
            portal.pressAtOnce = true;
            PortalGlobalHotKey key;
            QSignalSpy triggered(&key, &GlobalHotKey::triggered);
            QSignalSpy failed(&key, &GlobalHotKey::failed);
            ASSERT_TRUE(key.registerHotKey('A', 2, GlobalHotKey::Claim::Stored));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !triggered.isEmpty(); }, 3000));
            EXPECT_TRUE(failed.isEmpty());
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "PlatformBackendsTest.moc"
