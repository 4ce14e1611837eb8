// The global hot key on X11: passive key grabs on the root window, read back through
// a native event filter on Qt's own xcb connection.
#include "GlobalHotKeyX11.h"

#include "GlobalHotKeyKeysyms.h"
#include "X11Atoms.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The X server counts in its own pixels; Qt scales each screen by its factor
// (QT_SCALE_FACTOR) and keeps the screen's top-left corner where the server has it.
QPoint qtPointOfServerPoint(QPoint server)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect qtRect = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect serverRect(qtRect.topLeft(), qtRect.size() * ratio);
        if (serverRect.contains(server))
            return qtRect.topLeft() + (QPointF(server - qtRect.topLeft()) / ratio).toPoint();
    }
    return server;
}

// Which modN bits the server gives the modifiers that are not fixed by the protocol.
struct ModifierMasks {
    std::uint16_t alt = 0;
    std::uint16_t super = 0;
    std::uint16_t numLock = 0;
    std::uint16_t scrollLock = 0;
};

struct KeyGrab {
    xcb_window_t root;
    xcb_keycode_t keycode;
    std::uint16_t modifiers;
};

// The first two keysyms of every key, as the server maps the keyboard now.
std::vector<KeyColumns> readKeymap(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    std::vector<KeyColumns> keymap;
    if (!symbols)
        return keymap;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    for (int keycode = setup->min_keycode; keycode <= setup->max_keycode; ++keycode) {
        const auto code = static_cast<xcb_keycode_t>(keycode);
        const xcb_keysym_t first = xcb_key_symbols_get_keysym(symbols, code, 0);
        if (first != XCB_NO_SYMBOL)
            keymap.push_back({code, first, xcb_key_symbols_get_keysym(symbols, code, 1)});
    }
    return keymap;
}

ModifierMasks readModifierMasks(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    ModifierMasks masks;
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return masks;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    std::uint16_t meta = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        const auto bit = static_cast<std::uint16_t>(1u << modifier);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                switch (xcb_key_symbols_get_keysym(symbols, keycode, column)) {
                case XK_Alt_L:
                case XK_Alt_R:
                    masks.alt |= bit;
                    break;
                case XK_Meta_L:
                case XK_Meta_R:
                    meta |= bit;
                    break;
                case XK_Super_L:
                case XK_Super_R:
                    masks.super |= bit;
                    break;
                case XK_Num_Lock:
                    masks.numLock |= bit;
                    break;
                case XK_Scroll_Lock:
                    masks.scrollLock |= bit;
                    break;
                default:
                    break;
                }
            }
        }
    }
    std::free(reply);
    // Keyboards without an Alt keysym carry Alt as Meta.
    if (!masks.alt)
        masks.alt = meta;
    // Shift, Lock and Control are fixed by the protocol; a lock bit must not swallow
    // one of the combination's own modifiers.
    masks.numLock &= static_cast<std::uint16_t>(~(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL));
    masks.scrollLock &= static_cast<std::uint16_t>(~(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL));
    return masks;
}

class X11GlobalHotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
public:
    explicit X11GlobalHotKey(xcb_connection_t *connection)
        : m_connection(connection)
        , m_symbols(xcb_key_symbols_alloc(connection))
    {
        for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
             xcb_screen_next(&it))
            m_roots.push_back(it.data->root);
        // Keyboard layouts changed through XKB arrive as XKB events rather than as the
        // core MappingNotify, to a connection that uses XKB as Qt's does.
        if (xcb_query_extension_reply_t *xkb =
                xcb_query_extension_reply(connection, xcb_query_extension(connection, 9, "XKEYBOARD"), nullptr)) {
            if (xkb->present)
                m_xkbFirstEvent = xkb->first_event;
            std::free(xkb);
        }
        m_mappingRefresh.setSingleShot(true);
        m_mappingRefresh.setInterval(0);
        connect(&m_mappingRefresh, &QTimer::timeout, this, [this] { followMappingChange(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11GlobalHotKey() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        ungrabAll();
        xcb_key_symbols_free(m_symbols);
    }

    bool registerHotKey(int code, int modifiers, Claim) override
    {
        unregisterHotKey();
        if (keysymForKeyCode(code) == 0 || modifiers < 0 || modifiers > 15)
            return false;
        m_code = code;
        m_modifiers = modifiers;
        // A key or modifier the keyboard cannot produce could be "held" only in name: it
        // would never fire, so it is refused like a key another program holds.
        if (!grabAll() || m_grabs.empty())
            return false;
        m_registered = true;
        return true;
    }

    void unregisterHotKey() override
    {
        m_registered = false;
        ungrabAll();
    }

    bool serverKeepsConsoleKeys() const override { return true; }

    void activateWindow(QWidget *window, std::uint32_t keyTime) override
    {
        if (!window)
            return;
        // Asked for by a pager on the user's behalf (source 2) with the key's time: the
        // window manager grants this even when it would refuse the program itself.
        const xcb_atom_t activeWindow = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
        if (activeWindow == XCB_ATOM_NONE || m_roots.empty())
            return;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = activeWindow;
        event.data.data32[0] = 2;
        event.data.data32[1] = keyTime;
        event.data.data32[2] = XCB_WINDOW_NONE;
        xcb_send_event(m_connection, 0, m_roots.front(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS && m_registered) {
            const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
            if (matches(*press)) {
                m_pointerAtPress = qtPointOfServerPoint(QPoint(press->root_x, press->root_y));
                emit triggered(press->time);
            }
        } else if (type == XCB_MAPPING_NOTIFY) {
            const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
            if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER)
                m_mappingRefresh.start();
        } else if (m_xkbFirstEvent && type == m_xkbFirstEvent) {
            // The XKB event's kind is its second byte: 0 a new keyboard, 1 a new map.
            const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t *>(event)[1];
            if (xkbType == 0 || xkbType == 1)
                m_mappingRefresh.start();
        }
        // Qt goes on with the event too: it takes the key's time as its latest user
        // time, which the panel's showing then hands to the window manager.
        return false;
    }

private:
    // Exactly the presses the grabs were made for: a key our own window gets without a
    // grab (keypad Delete while the key is Point) is no hot key.
    bool matches(const xcb_key_press_event_t &press) const
    {
        const std::uint16_t state = press.state & 0xff;
        return std::any_of(m_grabs.begin(), m_grabs.end(), [&](const KeyGrab &grab) {
            return grab.root == press.event && grab.keycode == press.detail && grab.modifiers == state;
        });
    }

    // The grabs that hold the combination as the keyboard is mapped now. A key or
    // modifier that the mapping lacks cannot be pressed, so none is needed for it until
    // the mapping changes.
    std::vector<KeyGrab> wantedGrabs()
    {
        m_masks = readModifierMasks(m_connection, m_symbols);
        const std::vector<KeySource> sources =
            keySourcesFor(m_code, readKeymap(m_connection, m_symbols), m_masks.numLock != 0);

        std::uint16_t wanted = 0;
        bool pressable = !sources.empty();
        const auto need = [&](int flag, std::uint16_t mask) {
            if (!(m_modifiers & flag))
                return;
            if (mask == 0)
                pressable = false;
            wanted |= mask;
        };
        need(HotKeyModifier::Alt, m_masks.alt);
        need(HotKeyModifier::Control, XCB_MOD_MASK_CONTROL);
        need(HotKeyModifier::Shift, XCB_MOD_MASK_SHIFT);
        need(HotKeyModifier::Windows, m_masks.super);
        if (!pressable)
            return {};

        // The combination must fire whatever lock keys are on: grab it under every mix
        // of the lock modifiers that are not part of the combination itself. Num Lock is
        // the exception where it decides what a keypad key produces.
        std::vector<std::uint16_t> locks;
        for (std::uint16_t lock : {std::uint16_t(XCB_MOD_MASK_LOCK), m_masks.numLock, m_masks.scrollLock}) {
            lock &= static_cast<std::uint16_t>(~wanted);
            if (lock && std::find(locks.begin(), locks.end(), lock) == locks.end())
                locks.push_back(lock);
        }
        std::vector<std::uint16_t> mixes{0};
        for (std::uint16_t lock : locks) {
            const std::size_t count = mixes.size();
            for (std::size_t i = 0; i < count; ++i)
                mixes.push_back(mixes[i] | lock);
        }
        std::vector<KeyGrab> grabs;
        for (xcb_window_t root : m_roots) {
            for (const KeySource &source : sources) {
                for (std::uint16_t mix : mixes) {
                    const bool numLockOn = m_masks.numLock && (mix & m_masks.numLock) == m_masks.numLock;
                    if (numLockOn ? source.numLockOn : source.numLockOff)
                        grabs.push_back({root, source.keycode, static_cast<std::uint16_t>(wanted | mix)});
                }
            }
        }
        return grabs;
    }

    // Makes the held grabs those the mapping now asks for, touching none that stays, so
    // the key is never let go in between (a keyboard switch alone reports a new map).
    // Returns false when another client holds any part; then nothing is held.
    bool grabAll()
    {
        const std::vector<KeyGrab> wanted = wantedGrabs();
        const auto contains = [](const std::vector<KeyGrab> &grabs, const KeyGrab &grab) {
            return std::any_of(grabs.begin(), grabs.end(), [&](const KeyGrab &g) {
                return g.root == grab.root && g.keycode == grab.keycode && g.modifiers == grab.modifiers;
            });
        };
        std::vector<KeyGrab> kept;
        for (const KeyGrab &grab : m_grabs) {
            if (contains(wanted, grab))
                kept.push_back(grab);
            else
                xcb_ungrab_key(m_connection, grab.keycode, grab.root, grab.modifiers);
        }
        m_grabs = kept;

        struct Pending {
            KeyGrab grab;
            xcb_void_cookie_t cookie;
        };
        std::vector<Pending> pending;
        for (const KeyGrab &grab : wanted) {
            if (!contains(m_grabs, grab))
                pending.push_back({grab, xcb_grab_key_checked(m_connection, 1, grab.root, grab.modifiers, grab.keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
        bool refused = false;
        for (const Pending &p : pending) {
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, p.cookie)) {
                refused = true;
                std::free(error);
            } else {
                m_grabs.push_back(p.grab);
            }
        }
        xcb_flush(m_connection);
        if (refused) {
            ungrabAll();
            return false;
        }
        return true;
    }

    void ungrabAll()
    {
        for (const KeyGrab &grab : m_grabs)
            xcb_ungrab_key(m_connection, grab.keycode, grab.root, grab.modifiers);
        if (!m_grabs.empty())
            xcb_flush(m_connection);
        m_grabs.clear();
    }

    void followMappingChange()
    {
        xcb_key_symbols_free(m_symbols);
        m_symbols = xcb_key_symbols_alloc(m_connection);
        if (m_registered)
            grabAll();
    }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
    std::vector<xcb_window_t> m_roots;
    std::uint8_t m_xkbFirstEvent = 0;
    QTimer m_mappingRefresh;

    bool m_registered = false;
    int m_code = 0;
    int m_modifiers = 0;
    ModifierMasks m_masks;
    std::vector<KeyGrab> m_grabs;
};

} // namespace

std::unique_ptr<GlobalHotKey> createX11GlobalHotKey()
{
    auto *application = qGuiApp;
    if (!application)
        return nullptr;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11GlobalHotKey>(x11->connection());
}
