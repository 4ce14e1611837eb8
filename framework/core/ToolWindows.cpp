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
    if (m_awaited && !active && m_awaitedSince.elapsed() < activationWaitMs)
        return true;
    return m_lastActivated && active == m_lastActivated;
}

void ToolWindows::requestActivation(QWidget *window)
{
    m_awaited = window;
    m_awaitedSince.start();
    window->activateWindow();
}

bool ToolWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && isToolWindow(widget))
            m_lastActivated = widget;
        if (widget == m_awaited)
            m_awaited.clear();
    }
    return false;
}
