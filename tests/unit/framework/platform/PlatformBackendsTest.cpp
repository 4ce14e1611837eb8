// The platform backends against the real services of a private desktop (Xvfb with a
// window manager, a session bus of its own), with stand-ins on the bus for the services
// whose answers the test must choose: a StatusNotifier watcher that starts late and
// restarts, and a desktop portal that refuses a key or keeps another.
#include "../hotkey/TestTool.h"
#include "Extras.h"
#include "HotKeyDlg.h"
#include "HotKeyModule.h"
#include "QueryForm.h"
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
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include <memory>
#include <optional>

namespace {

// ---- The all-desktops property -------------------------------------------------------

std::optional<std::uint32_t> desktopOf(QWidget &window)
{
    // Reads the window's _NET_WM_DESKTOP as one 32-bit cardinal. It gives nullopt when the atom
    // cannot be interned or the property is missing or of another size.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_WM_DESKTOP";
    // only_if_exists is set here, so the query never creates the atom.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    // The atom reply is freed only after its value went into the property request.
    free(atom);
    std::optional<std::uint32_t> value;
    // Four bytes means exactly one cardinal; anything else is treated as unset.
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<std::uint32_t *>(xcb_get_property_value(reply));
    // free on a null reply does nothing, so the failure path needs no branch.
    free(reply);
    return value;
}

// 0xFFFFFFFF is the EWMH value for a window on every desktop. The property must take effect both
// ways: set before mapping, when the window manager reads it, and set on a window already placed
// on one desktop.
TEST(AllDesktops, WindowAskedBeforeAndAfterShowingIsOnEveryDesktop)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the X11 platform";
    const std::uint32_t all = 0xFFFFFFFF;
    // Before it is shown: the property the window manager reads when it maps the window.
    QWidget before;
    before.resize(100, 60);
    showOnAllDesktops(&before);
    // Events are processed so the property change reaches the server before it is read back.
    QCoreApplication::processEvents();
    EXPECT_EQ(desktopOf(before), all);
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    // The short wait gives the window manager time to map the window and, if it would, rewrite the
    // property.
    QTest::qWait(200);
    EXPECT_EQ(desktopOf(before), all) << "the window manager put it on one desktop";

    // On show already: the window manager is asked and moves it.
    QWidget after;
    after.resize(100, 60);
    after.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&after));
    QTest::qWait(200);
    // Unless the window manager first puts the window on one desktop, the second half would prove
    // nothing, so this must hold.
    ASSERT_NE(desktopOf(after), all) << "a new window starts on one desktop";
    showOnAllDesktops(&after);
    // The move goes through the window manager and lands later, so the value is polled for up to 3
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktopOf(after) == all; }, 3000)) << *desktopOf(after);
}

// ---- The display check ----------------------------------------------------------------

TEST(DisplayReach, OnlyAReachableServerCounts)
{
    const QByteArray running = qgetenv("DISPLAY");
    ASSERT_FALSE(running.isEmpty());
    // The display the tests run on is the one server known to be reachable.
    EXPECT_TRUE(canOpenX11Display(running.constData()));
    // None of these has a server behind it; they cover the numbered, socket and TCP forms and a
    // name that is not a display at all.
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
    // The object is exported at once, but the well-known name is taken only in start. The name can
    // therefore appear late, vanish and return while the object stays.
    explicit FakeWatcher(QDBusConnection bus)
        : m_bus(bus)
    {
        m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this, QDBusConnection::ExportAllSlots);
    }
    bool start() { return m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    void stop() { m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }

    // The service names that items registered with, in call order; the test counts them to see
    // each registration.
    QStringList registered;

public slots:
    // Called over the bus by an item; appending is all the test needs.
    void RegisterStatusNotifierItem(const QString &service) { registered.append(service); }

private:
    QDBusConnection m_bus;
};

TEST(StatusNotifierItem, RegistersWithAWatcherThatStartsLaterAndWithEachRestart)
{
    // The watcher gets a connection of its own, so its name comes and goes as another bus client's
    // would.
    QDBusConnection hostBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    ASSERT_TRUE(hostBus.isConnected());
    FakeWatcher watcher(hostBus);

    StatusNotifierItem item;
    item.setTitle(QStringLiteral("Sumlet"));
    ASSERT_TRUE(item.show());
    // 300 ms gives the item time to register, if it wrongly did so without a watcher.
    QTest::qWait(300);
    EXPECT_TRUE(watcher.registered.isEmpty()) << "no watcher runs yet";

    // The host starts after the tool.
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 1; }, 5000));
    // The item registers under its own service name.
    EXPECT_EQ(watcher.registered.value(0), item.serviceName());

    // It restarts: the item registers again with the new one.
    watcher.stop();
    // The pause lets the loss of the name reach the item before the new owner appears, so a
    // restart is seen, not a name that never left.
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
    // Dropping the named connection ends this watcher's bus client before other tests run.
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
}

// ---- The portal's answers -------------------------------------------------------------

// Answers CreateSession and BindShortcuts through the Request object's Response signal,
// with the codes the test sets (0 yes, 1 the user said no, 2 otherwise ended).
class FakePortal : public QDBusVirtualObject {
public:
    // The object at the portal path is registered before the service name is claimed, so a client
    // that sees the name finds the object.
    explicit FakePortal(QDBusConnection bus)
        : m_bus(bus)
    {
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), this);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    // Teardown runs in reverse: the name goes first, then the object.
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
    // What a yes lists: the shortcut, with the key the desktop holds for it (empty: the
    // shortcut without a key).
    bool listsShortcut = true;
    QString trigger = QStringLiteral("Ctrl+A");
    // Method names in arrival order, so a test sees whether BindShortcuts followed CreateSession.
    QStringList calls;
    // The preferred trigger of each BindShortcuts.
    QStringList boundTriggers;

    QString introspect(const QString &) const override { return {}; }

    // Handles only CreateSession and BindShortcuts on the GlobalShortcuts interface and returns
    // false for anything else. Each handled call is answered at once with a request path, and the
    // Response signal follows 50 ms later.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        const QString method = message.member();
        if (message.interface() != QStringLiteral("org.freedesktop.portal.GlobalShortcuts") ||
            (method != QStringLiteral("CreateSession") && method != QStringLiteral("BindShortcuts")))
            return false;
        calls.append(method);
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        // The request path follows the portal convention: the caller's unique name without its
        // leading colon and with dots turned to underscores, then the caller's handle_token. A
        // caller :1.42 with token t gets .../request/1_42/t.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value("handle_token").toString());
        const bool creating = method == QStringLiteral("CreateSession");
        // CreateSession names the session from session_handle_token the same way. BindShortcuts
        // passes the session path as its first argument.
        const QString session = creating ? QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                                               .arg(sender, options.value("session_handle_token").toString())
                                         : qdbus_cast<QDBusObjectPath>(message.arguments().constFirst()).path();
        if (!creating) {
            // The shortcut list is the second argument. Only the first entry's preferred trigger
            // is kept, which is an empty string when the list is empty.
            const PortalShortcutList asked = qdbus_cast<PortalShortcutList>(message.arguments().at(1));
            boundTriggers.append(asked.value(0).properties.value("preferred_trigger").toString());
        }
        // A yes lists the shortcut with the key it got.
        const QVariant bound = QVariant::fromValue(PortalShortcutList{
            {QStringLiteral("open-panel"), {{QStringLiteral("trigger_description"), trigger}}}});
        QVariantMap results;
        if (creating)
            results.insert(QStringLiteral("session_handle"), session);
        // Shortcuts ride on the session's answer only with bindsWithSession, and on the bind
        // answer only when it is a yes. They are never sent when listsShortcut is false.
        if (listsShortcut && ((creating && bindsWithSession) || (!creating && bindAnswer == 0)))
            results.insert(QStringLiteral("shortcuts"), bound);
        // The method reply carrying the request path is sent before the Response signal.
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        const uint code = creating ? createAnswer : bindAnswer;
        // A press is sent only after a yes that lists the shortcut, so a refused or keyless answer
        // never triggers.
        const bool press = pressAtOnce && code == 0 && results.contains(QStringLiteral("shortcuts"));
        // The lambda takes copies, since the message and this handler are gone when the timer
        // fires 50 ms later.
        QTimer::singleShot(50, [bus = m_bus, request, code, results, press, session]() mutable {
            QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            // Response carries the code as a uint and the results as a string-to-variant map.
            response << code << results;
            bus.send(response);
            if (press) {
                // Activated goes out in the same callback, right after Response, so it can reach
                // the client before the answer is handled. It names the session, the shortcut id,
                // a zero timestamp and no options.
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
    // Each call gets a fresh named connection, so each portal is a new bus client.
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    ASSERT_TRUE(portalBus.isConnected());
    {
        FakePortal portal(portalBus);
        body(portal);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

// A refused CreateSession stops the client before BindShortcuts, so refusals there expect one
// call, and every other row expects two. Each row must end in exactly one failed signal or none.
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
        // The connection name embeds the row name, so no two rows share a connection.
        withPortal(QStringLiteral("portal-%1").arg(row.name), [&](FakePortal &portal) {
            portal.createAnswer = row.create;
            portal.bindAnswer = row.bind;
            PortalGlobalHotKey key;
            QSignalSpy failed(&key, &GlobalHotKey::failed);
            // registerHotKey returns true at once; the portal's answers, and so any failure,
            // arrive later through signals.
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
            // Both paths are tried: the key bound in the session's answer, and the key bound by
            // BindShortcuts.
            portal.bindsWithSession = row.bindsWithSession;
            portal.pressAtOnce = true;
            PortalGlobalHotKey key;
            QSignalSpy triggered(&key, &GlobalHotKey::triggered);
            QSignalSpy failed(&key, &GlobalHotKey::failed);
            ASSERT_TRUE(key.registerHotKey('A', 2, GlobalHotKey::Claim::Stored));
            // triggered must fire even though Activated may arrive before the answer that bound
            // the key has been read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !triggered.isEmpty(); }, 3000));
            EXPECT_TRUE(failed.isEmpty());
        });
    }
}

// A yes is not enough: a bind answer without the shortcut, or a shortcut with an empty trigger,
// must end in failed and report no key.
TEST(PortalHotKey, AYesThatListsNoKeyIsNotBound)
{
    const struct {
        const char *name;
        bool bindsWithSession;
        bool listsShortcut;
        const char *trigger;
    } rows[] = {
        {"bind answer lists no shortcut", false, false, "Ctrl+A"},
        {"bind answer lists it without a key", false, true, ""},
        {"session answer lists it without a key", true, true, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        withPortal(QStringLiteral("portal-keyless-%1").arg(row.name), [&](FakePortal &portal) {
            portal.bindsWithSession = row.bindsWithSession;
            portal.listsShortcut = row.listsShortcut;
            portal.trigger = QString::fromLatin1(row.trigger);
            PortalGlobalHotKey key;
            QSignalSpy failed(&key, &GlobalHotKey::failed);
            QSignalSpy reported(&key, &GlobalHotKey::keyReported);
            ASSERT_TRUE(key.registerHotKey('A', 2, GlobalHotKey::Claim::Stored));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 3000));
            EXPECT_TRUE(reported.isEmpty());
        });
    }
}

// The hot-key module of a small tool over the portal backend, with its settings in a
// temporary folder and its messages recorded.
class PortalModuleTest : public ::testing::Test {
protected:
    // Settings go to the temporary folder before extras.load, so every test starts with none
    // stored. The responder records each message and answers Ok, so no message box waits for a
    // user. XDG_CURRENT_DESKTOP is set to KDE, matching the Plasma wording the messages are
    // checked against.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        setMessageResponder([this](const MessageRequest &request) {
            messages.append(request.text);
            return MessageAnswer::Ok;
        });
        extras.load();
        extras.setPanel(tool.createPanel(extras));
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
    }
    // The panel came from tool.createPanel and is deleted here. The responder and the variable are
    // reset, so later tests see neither.
    void TearDown() override
    {
        setMessageResponder(nullptr);
        delete extras.panel();
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    QString setting(const char *key) const
    {
        // A missing key reads as <missing>, which no stored value equals.
        return extras.settings().readRaw("Hot Key", QString::fromLatin1(key)).value_or("<missing>");
    }
    // Chooses the key with Ctrl and Alt in the dialog and presses OK.
    static void choose(HotKeyModule &module, QChar letter)
    {
        HotKeyDlg dialog(module);
        dialog.chkUseHotKey->setChecked(true);
        module.EnableKeyControls(dialog);
        // The row is found by the letter's character code in the module's own key list, so 'S'
        // selects code 83.
        dialog.lstKeys->setCurrentRow(module.KeyListCodes.indexOf(letter.unicode()));
        dialog.chkModifier[0]->setChecked(true);
        dialog.chkModifier[1]->setChecked(true);
        dialog.chkModifier[2]->setChecked(false);
        dialog.chkModifier[3]->setChecked(false);
        dialog.cmdOK->click();
    }

    // Members initialise in declaration order, so tool exists before extras is built from it. dir,
    // declared first, is destroyed last and outlives both.
    QTemporaryDir dir;
    TestTool tool;
    Extras extras{tool};
    QStringList messages;
};

TEST_F(PortalModuleTest, AKeyChosenInTheDialogIsBoundAndOpensThePanel)
{
    withPortal(QStringLiteral("portal-chosen"), [&](FakePortal &portal) {
        // As Plasma: the session's answer already lists the key it had.
        portal.bindsWithSession = true;
        portal.trigger = QStringLiteral("Ctrl+Alt+S");
        HotKeyModule module(extras, std::make_unique<PortalGlobalHotKey>());
        module.SetUpHotKey();
        choose(module, QLatin1Char('S'));
        // The choice is put to the desktop, which binds it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.boundTriggers.size() == 1; }, 3000)) << portal.calls.join(',').toStdString();
        // The choice reaches the portal as CTRL+ALT+s: modifiers in upper case, the letter in
        // lower case.
        EXPECT_EQ(portal.boundTriggers.value(0), "CTRL+ALT+s");
        // The wait lets the remaining answers arrive before the module's state is read.
        QTest::qWait(300);
        EXPECT_TRUE(module.HotKeyActive);
        EXPECT_EQ(setting("Used"), "True");
        // Code 83 is the character code of S as chosen in the dialog. Shift 3 is what checking the
        // first two modifiers stores.
        EXPECT_EQ(setting("Code"), "83");
        EXPECT_EQ(setting("Shift"), "3");
        // No message: the key the desktop lists is the key chosen.
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    });
}

TEST_F(PortalModuleTest, TheKeyTheDesktopKeepsIsStoredShownAndToldOf)
{
    withPortal(QStringLiteral("portal-keeps"), [&](FakePortal &portal) {
        portal.bindsWithSession = true;
        // The user gave the tool Ctrl+Alt+A in the desktop's settings; it keeps that key.
        portal.trigger = QStringLiteral("Ctrl+Alt+A");
        // The stored key, code 66, differs from the one the desktop keeps, Ctrl+Alt+A.
        extras.settings().WriteSetting("Hot Key", "Used", QStringLiteral("True"));
        extras.settings().WriteSetting("Hot Key", "Code", QStringLiteral("66"));
        extras.settings().WriteSetting("Hot Key", "Shift", QStringLiteral("2"));
        HotKeyModule module(extras, std::make_unique<PortalGlobalHotKey>());

        // At start-up the desktop's key is taken without a word.
        module.SetUpHotKey();
        // Start-up replaces the stored code with 65, the A the desktop keeps. The value is polled
        // because the answer arrives by signal.
        EXPECT_TRUE(QTest::qWaitFor([&] { return setting("Code") == "65"; }, 3000));
        EXPECT_EQ(setting("Shift"), "3");
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

        // The user chooses Ctrl+Alt+S; the desktop still keeps Ctrl+Alt+A.
        choose(module, QLatin1Char('S'));
        // Choosing S against a desktop that keeps A brings a message, and the stored key stays at
        // A.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 3000));
        EXPECT_EQ(messages.value(0), "Plasma keeps Ctrl+Alt+A for Testlet; change it in System Settings, which is now open.");
        EXPECT_TRUE(module.HotKeyActive);
        EXPECT_EQ(setting("Used"), "True");
        EXPECT_EQ(setting("Code"), "65");
        EXPECT_EQ(setting("Shift"), "3");
        // The dialog shows the key that works.
        HotKeyDlg dialog(module);
        EXPECT_TRUE(dialog.chkUseHotKey->isChecked());
        EXPECT_EQ(dialog.lstKeys->currentItem()->text(), "Letter A");
        EXPECT_TRUE(dialog.chkModifier[0]->isChecked());
        EXPECT_TRUE(dialog.chkModifier[1]->isChecked());
        // Opening the dialog adds no message.
        EXPECT_EQ(messages.size(), 1);
    });
}

// ---- The host's activation token ------------------------------------------------------

QByteArray startupIdOf(QWidget &window)
{
    // Reads _NET_STARTUP_ID as a UTF8_STRING of at most 256 four-byte units, interning atoms with
    // only_if_exists cleared. A missing property has a value length of 0 and gives an empty array.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11->connection();
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), atom("_NET_STARTUP_ID"), atom("UTF8_STRING"), 0, 256),
        nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

// The watcher is started before the icon is added, and the icon must then be a StatusNotifierItem
// registered with it, since the host's calls go to that item.
TEST(ActivationToken, TheHostsTokenReachesTheNextPanelsStartupId)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the X11 platform";
    QDBusConnection hostBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("token-host"));
    ASSERT_TRUE(hostBus.isConnected());
    {
        FakeWatcher watcher(hostBus);
        ASSERT_TRUE(watcher.start());
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        TestTool tool;
        Extras extras(tool);
        extras.load();
        extras.setPanel(tool.createPanel(extras));
        extras.addIcon();
        ASSERT_TRUE(extras.trayIcon().isStatusNotifierItem());
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registered.size() == 1; }, 5000));
        const QString item = watcher.registered.value(0);

        // As GNOME's host does: the token first, then the click.
        auto callItem = [&](const QString &method, const QList<QVariant> &arguments) {
            QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                               QStringLiteral("org.kde.StatusNotifierItem"), method);
            call.setArguments(arguments);
            const QDBusMessage reply = hostBus.call(call, QDBus::BlockWithGui, 5000);
            EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        };
        callItem(QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("host-token-1")});
        callItem(QStringLiteral("Activate"), {100, 100});
        QueryForm *panel = extras.panel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 3000));
        // The panel shown by Activate carries the last token provided as its startup id.
        EXPECT_EQ(startupIdOf(*panel), "host-token-1");
        // Hiding first means the next Activate shows the panel again and sets a new id.
        extras.hidePanelAndCompanions();

        // The next click's token replaces it.
        callItem(QStringLiteral("ProvideXdgActivationToken"), {QStringLiteral("host-token-2")});
        callItem(QStringLiteral("Activate"), {100, 100});
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 3000));
        EXPECT_EQ(startupIdOf(*panel), "host-token-2");
        extras.hidePanelAndCompanions();
        // Cleanup runs inside the scope, so the icon, panel and watcher go before the host
        // connection closes.
        extras.deleteIcon();
        delete panel;
        watcher.stop();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("token-host"));
}

// ---- A click on the empty desktop ----------------------------------------------------

xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    // Interns with only_if_exists cleared, so the atom is created if needed. XCB_ATOM_NONE stands
    // for a failed request.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// The mapped top-level windows that ask to be the desktop, with their depth and size.
struct DesktopWindow {
    xcb_window_t id;
    int depth;
    int width;
    int height;
};
// Walks the whole window tree below the root. It keeps the viewable windows whose first
// _NET_WM_WINDOW_TYPE atom is the desktop type, together with their geometry.
std::vector<DesktopWindow> desktopWindows()
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t type = atomNamed(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktop = atomNamed(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    std::vector<DesktopWindow> found;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return found;
    // Window managers put a frame around a managed window: the window may be a child.
    std::vector<xcb_window_t> windows(xcb_query_tree_children(tree), xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
    free(tree);
    // An index loop, because children are appended to the vector while it is walked; an iterator
    // would be invalidated by the insert. Each window is copied out before the insert.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const xcb_window_t window = windows[i];
        if (xcb_query_tree_reply_t *sub = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
            windows.insert(windows.end(), xcb_query_tree_children(sub), xcb_query_tree_children(sub) + xcb_query_tree_children_length(sub));
            free(sub);
        }
        xcb_get_property_reply_t *property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, type, XCB_ATOM_ATOM, 0, 1), nullptr);
        // Only the first atom of the type list is read and compared.
        const bool isDesktop = property && xcb_get_property_value_length(property) == 4 &&
                               *static_cast<xcb_atom_t *>(xcb_get_property_value(property)) == desktop;
        free(property);
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        // The type check, the map state and the geometry request must all succeed for a window to
        // count.
        if (isDesktop && viewable && geometry)
            found.push_back({window, geometry->depth, geometry->width, geometry->height});
        free(geometry);
    }
    return found;
}

// When it is there and what it is: the click itself is tested on GNOME's own shell (the window
// manager here focuses such windows in its own way).
TEST(DesktopClicks, OnGnomeAClearDesktopWindowCoversTheScreenWhileThePanelShows)
{
    // The atoms and the tree walk are X11, so other platforms skip.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the X11 platform";
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TestTool tool;
    Extras extras(tool);
    extras.load();
    extras.setPanel(tool.createPanel(extras));
    QueryForm *panel = extras.panel();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto showPanel = [&] {
        extras.ShowQueryForm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 3000));
        QTest::qWait(200);
    };

    // Elsewhere the desktop's click is left to the window manager: nothing is added.
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    showPanel();
    EXPECT_TRUE(desktopWindows().empty());
    extras.hidePanelAndCompanions();

    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    // Two rounds show the window comes back with each show, not only on the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        showPanel();
        // A clear window over the whole screen while the panel shows.
        const std::vector<DesktopWindow> shown = desktopWindows();
        ASSERT_EQ(shown.size(), 1u);
        // Depth 32 is the depth a window with an alpha channel uses, which the test name calls
        // clear.
        EXPECT_EQ(shown[0].depth, 32);
        EXPECT_EQ(shown[0].width, screen.width());
        EXPECT_EQ(shown[0].height, screen.height());
        extras.hidePanelAndCompanions();
        // The window must go with the panel, polled for up to a second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktopWindows().empty(); }, 1000)) << "it stays after the panel";
    }

    // With auto-hide turned off nothing hides the panel, and nothing catches the click.
    showPanel();
    ASSERT_EQ(desktopWindows().size(), 1u);
    // Turning auto-hide off removes the window while the panel still shows, and a later show adds
    // none.
    extras.setAutoHideTimerEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktopWindows().empty(); }, 1000));
    extras.hidePanelAndCompanions();
    showPanel();
    EXPECT_TRUE(desktopWindows().empty());
    extras.hidePanelAndCompanions();
    // The variable is cleared and the panel deleted, as this test set and created both.
    qunsetenv("XDG_CURRENT_DESKTOP");
    delete panel;
}

} // namespace

int main(int argc, char **argv)
{
    // No platform is forced here, so the X11-only tests skip unless the run uses xcb.
    QApplication app(argc, argv);
    // Hiding or closing the last test window must not quit the application between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "PlatformBackendsTest.moc"
