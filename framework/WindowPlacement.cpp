/*
 * Sizes and centres top-level windows from twips, and brings an open window to the front.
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
    // Centres on the full screen from its origin, not the work area, with integer halves: a
    // 1920-pixel screen and a 600-pixel window give x 660.
    window->move((metrics.sizePixels.width() - width) / 2, (metrics.sizePixels.height() - height) / 2);
}

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
