#pragma once

#include <QPoint>
#include <QSize>

// Window geometry is kept in twips (1440 to the inch). This is the one place where
// twips meet the screen's pixels.
struct ScreenMetrics {
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    QSize sizePixels{1024, 768};

    double widthTwips() const { return sizePixels.width() * twipsPerPixelX; }
    double heightTwips() const { return sizePixels.height() * twipsPerPixelY; }

    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    double toTwipsX(double pixels) const { return pixels * twipsPerPixelX; }
    double toTwipsY(double pixels) const { return pixels * twipsPerPixelY; }

    // The primary screen as the window system reports it now.
    static ScreenMetrics current();
};

// The pointer's position on the screen in pixels.
QPoint pointerPixels();
