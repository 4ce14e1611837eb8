#include "Desktops.h"

#include "X11Atoms.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <xcb/xcb.h>

namespace {

// Asks the window manager for a change to a mapped window, as the EWMH conventions
// have ordinary programs do: a client message to the root window.
void askWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                      std::initializer_list<uint32_t> data)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
}

} // namespace

void showOnAllDesktops(QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window)
        return;
    // Other platforms (offscreen among them) may answer for X11 without a connection.
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return;
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const uint32_t all = 0xFFFFFFFF;
    // Read by the window manager when the window is mapped.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    // A window on show is moved by asking the window manager (1: from an ordinary program).
    if (window->isVisible())
        askWindowManager(connection, id, desktop, {all, 1});
    xcb_flush(connection);
}

namespace {

const char *const outOfTaskbarsProperty = "trayletsOutOfTaskbars";

// Adds the atoms to the window's _NET_WM_STATE, or takes them out, keeping the others.
// For a window that is not mapped: the window manager owns the property of a mapped one.
void changeWindowStates(xcb_connection_t *connection, xcb_window_t window, const std::vector<xcb_atom_t> &states,
                        bool add)
{
    const xcb_atom_t property = internAtom(connection, "_NET_WM_STATE");
    if (property == XCB_ATOM_NONE)
        return;
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms.assign(held, held + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (xcb_atom_t state : states) {
        const auto held = std::find(atoms.begin(), atoms.end(), state);
        if (add && state != XCB_ATOM_NONE && held == atoms.end())
            atoms.push_back(state);
        else if (!add && held != atoms.end())
            atoms.erase(held);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

class TaskbarSkipper : public QObject {
public:
    TaskbarSkipper(xcb_connection_t *connection, QObject *parent)
        : QObject(parent)
        , m_connection(connection)
        , m_states{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")}
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow())
            return false;
        const bool tool = widget->windowType() == Qt::Tool;
        switch (event->type()) {
        case QEvent::Show:
            // A widget's Show event comes after its native window is made and before it
            // is mapped: the window manager reads the state as it maps the window.
            if ((tool || widget->property(outOfTaskbarsProperty).toBool()) && widget->internalWinId())
                changeWindowStates(m_connection, static_cast<xcb_window_t>(widget->internalWinId()), m_states, true);
            break;
        case QEvent::WindowActivate:
            if (tool)
                m_lastActiveTool = widget;
            break;
        case QEvent::Hide:
            // Window managers need not give the focus back to a window kept out of task
            // bars when a dialog or message over it closes (openbox does not): the panel
            // would count as having lost the focus and hide. The window the dialog stood
            // over takes the focus back itself when nothing else of the program has it,
            // or else the tool window that had it last.
            if (!tool && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip) {
                const QPointer<QWidget> owner = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
                if (!owner && !m_lastActiveTool)
                    break;
                QTimer::singleShot(0, this, [this, owner] {
                    if (QApplication::activeWindow())
                        return;
                    if (owner && owner->isVisible())
                        owner->activateWindow();
                    else if (m_lastActiveTool && m_lastActiveTool->isVisible())
                        m_lastActiveTool->activateWindow();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
    std::vector<xcb_atom_t> m_states;
    QPointer<QWidget> m_lastActiveTool;
};

} // namespace

void keepToolWindowsOutOfTaskbars(QObject *application)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !application)
        return;
    application->installEventFilter(new TaskbarSkipper(connection, application));
}

void keepOutOfTaskbars(QWidget *window)
{
    window->setProperty(outOfTaskbarsProperty, true);
}

void keepAbove(QWidget *window, bool above)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE_ABOVE");
    if (!window->windowHandle()->isExposed()) {
        // Not mapped yet: the window manager reads the property as it maps the window.
        changeWindowStates(connection, id, {state}, above);
        return;
    }
    // A mapped window's state belongs to the window manager: ask it to add or remove
    // the state, as an ordinary program.
    askWindowManager(connection, id, internAtom(connection, "_NET_WM_STATE"), {above ? 1u : 0u, state, 0, 1});
    xcb_flush(connection);
}

void useActivationToken(QWidget *window, const QString &token)
{
    if (!window || token.isEmpty())
        return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
        return;
    }
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t startupId = internAtom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (startupId == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    const QByteArray id = token.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), startupId, utf8, 8,
                        static_cast<uint32_t>(id.size()), id.constData());
    xcb_flush(connection);
}
