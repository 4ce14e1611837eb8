/*
 * Tracks the tool's own top-level windows through one application-wide event filter, installed
 * when the singleton is first used. Windows are marked by a dynamic property; the filter records
 * the last one activated, keeps an awaited-activation flag with a timer, and makes windows shown
 * while the panel is visible stay above. Hiding the panel releases them all.
 */
#include "ToolWindows.h"

#include "platform/x11/Desktops.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace {
const char *const toolWindowProperty = "trayletsToolWindow";
}

ToolWindows::ToolWindows()
{
    qApp->installEventFilter(this);
}

ToolWindows &ToolWindows::instance()
{
    // Built on first call; its constructor installs the filter on the whole application.
    static ToolWindows tracker;
    return tracker;
}

void ToolWindows::add(QWidget *window)
{
    instance(); // the tracker must watch from the first activation on
    window->setProperty(toolWindowProperty, true);
}

void ToolWindows::addUnlisted(QWidget *window)
{
    add(window);
    keepOutOfTaskbars(window);
}

void ToolWindows::addPanel(QWidget *panel)
{
    add(panel);
    instance().m_panel = panel;
}

bool ToolWindows::isToolWindow(const QWidget *window)
{
    return window && window->property(toolWindowProperty).toBool();
}

bool ToolWindows::lastActivatedIsActive() const
{
    QWidget *active = QApplication::activeWindow();
    // Example: 500 ms after awaitActivation with no active window this returns true; after 2000 ms
    // it falls through and returns false, since a null active window never equals a set
    // m_lastActivated.
    if (m_activationAwaited && !active && m_awaitedSince.elapsed() < activationWaitMs)
        return true;
    return m_lastActivated && active == m_lastActivated;
}

void ToolWindows::requestActivation(QWidget *window)
{
    awaitActivation();
    window->activateWindow();
}

void ToolWindows::awaitActivation()
{
    m_activationAwaited = true;
    m_awaitedSince.start();
}

void ToolWindows::standAbovePanel(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    // Skips windows without a native handle, the panel itself, child windows and windows already
    // on top, and does nothing while no panel is visible.
    if (!handle || !m_panel || window == m_panel || !m_panel->isVisible() || window->parentWidget() ||
        (window->windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    keepAbove(window, true);
    // Recorded so that releaseFromAbove can drop the state again.
    m_keptAbove.append(window);
}

void ToolWindows::releaseFromAbove()
{
    // Windows destroyed meanwhile read as null through QPointer and are skipped.
    for (const QPointer<QWidget> &window : std::as_const(m_keptAbove)) {
        if (window)
            keepAbove(window, false);
    }
    m_keptAbove.clear();
}

bool ToolWindows::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowActivate && type != QEvent::Hide && type != QEvent::Show) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || !isToolWindow(widget))
        return false;
    if (type == QEvent::Show) {
        // After the native window is made and before it is mapped: the window manager
        // reads the state as it maps the window.
        standAbovePanel(widget);
    } else if (type == QEvent::WindowActivate) {
        m_lastActivated = widget;
        m_activationAwaited = false;
    } else {
        if (widget == m_panel)
            releaseFromAbove();
        if (widget == m_lastActivated) {
            // The window that had the activation closes: it goes back to the one beneath.
            awaitActivation();
        }
    }
    // Never consumes the event, so the watched widget still handles it.
    return false;
}
