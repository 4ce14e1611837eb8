#include "Twips.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

int ScreenMetrics::toPixelsX(double twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelX));
}

int ScreenMetrics::toPixelsY(double twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelY));
}

void ScreenMetrics::place(QWidget *widget, double left, double top, double width, double height) const
{
    widget->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

QRectF ScreenMetrics::twipsRect(const QWidget *widget) const
{
    const QRect r = widget->geometry();
    return {toTwipsX(r.x()), toTwipsY(r.y()), toTwipsX(r.width()), toTwipsY(r.height())};
}

ScreenMetrics ScreenMetrics::of(const QScreen *screen)
{
    ScreenMetrics metrics;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        if (screen->logicalDotsPerInchX() > 0)
            metrics.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            metrics.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
        metrics.originPixels = screen->geometry().topLeft();
        metrics.sizePixels = screen->geometry().size();
    }
    return metrics;
}

ScreenMetrics ScreenMetrics::current()
{
    return of(QGuiApplication::screenAt(QCursor::pos()));
}

ScreenMetrics ScreenMetrics::of(const QWidget *window)
{
    if (!window)
        return current();
    // The monitor under the window's middle; one that lies off every monitor goes by the
    // screen the window system gave it.
    const QRect frame = window->window()->frameGeometry();
    if (const QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return of(screen);
    return of(window->window()->screen());
}

void centreOn(QWidget *window, const ScreenMetrics &monitor)
{
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    const QPoint origin = monitor.originPixels;
    window->move(origin.x() + (monitor.sizePixels.width() - size.width()) / 2,
                 origin.y() + (monitor.sizePixels.height() - size.height()) / 2);
}

QPoint pointerPixels()
{
    return QCursor::pos();
}
