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

ScreenMetrics ScreenMetrics::current()
{
    ScreenMetrics metrics;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0)
            metrics.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            metrics.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
        metrics.sizePixels = screen->size();
    }
    return metrics;
}

QPoint pointerPixels()
{
    return QCursor::pos();
}
