/*
 * Turns twip sizes into pixels with the current screen's metrics and hands the window to centreOn;
 * bringForward shows, raises and activates, in that order.
 */
#include "WindowPlacement.h"

#include "platform/Twips.h"

#include <QWidget>

void resizeAndCentre(QWidget *window, double widthTwips, double heightTwips)
{
    const ScreenMetrics metrics = ScreenMetrics::current();
    const int width = metrics.toPixelsX(widthTwips);
    const int height = metrics.toPixelsY(heightTwips);
    window->resize(width, height);
    centreOn(window, metrics);
}

void resizeFrameAndCentre(QWidget *window, double widthTwips, double heightTwips)
{
    const ScreenMetrics metrics = ScreenMetrics::current();
    // The size goes to centreOn rather than to resize, unlike resizeAndCentre.
    centreOn(window, metrics, QSize(metrics.toPixelsX(widthTwips), metrics.toPixelsY(heightTwips)));
}

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
