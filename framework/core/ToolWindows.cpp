#include "ToolWindows.h"

#include <QApplication>
#include <QEvent>

namespace {
const char *const toolWindowProperty = "trayletsToolWindow";
}

ToolWindows::ToolWindows()
{
    qApp->installEventFilter(this);
}

ToolWindows &ToolWindows::instance()
{
    static ToolWindows tracker;
    return tracker;
}

void ToolWindows::add(QWidget *window)
{
    instance(); // the tracker must watch from the first activation on
    window->setProperty(toolWindowProperty, true);
}

bool ToolWindows::isToolWindow(const QWidget *window)
{
    return window && window->property(toolWindowProperty).toBool();
}

bool ToolWindows::lastActivatedIsActive() const
{
    QWidget *active = QApplication::activeWindow();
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

bool ToolWindows::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() != QEvent::WindowActivate && event->type() != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow() || !isToolWindow(widget))
        return false;
    if (event->type() == QEvent::WindowActivate) {
        m_lastActivated = widget;
        m_activationAwaited = false;
    } else if (widget == m_lastActivated) {
        // The window that had the activation closes: it goes back to the one beneath.
        awaitActivation();
    }
    return false;
}
