/*
 * Installs one application-wide event filter on Wayland. On each show or resize of a top-level
 * widget, the filter pins the minimum and maximum size of its native window to the widget's
 * current size. It never consumes an event.
 */
#include "FloatingWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class FixedSizeHint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Show catches the first size and Resize each later one, so the pinned size follows every
        // resize.
        if (type != QEvent::Show && type != QEvent::Resize)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Child widgets, and windows whose native window does not exist yet, are left alone.
        if (!widget || !widget->isWindow() || !widget->windowHandle())
            return false;
        QWindow *window = widget->windowHandle();
        const QSize size = widget->size();
        // The sizes are set only when either one differs, so an already pinned size is not sent
        // again.
        if (window->minimumSize() != size || window->maximumSize() != size) {
            window->setMinimumSize(size);
            window->setMaximumSize(size);
        }
        return false;
    }
};

} // namespace

void keepWindowsFloatingOnWayland(QObject *application)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The filter is parented to the application, which deletes it. It sees the events of every
    // object in the application.
    application->installEventFilter(new FixedSizeHint(application));
}
