#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>

class QWidget;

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

    // A window's or control's rectangle given in twips, and read back in twips.
    void place(QWidget *widget, double left, double top, double width, double height) const;
    QRectF twipsRect(const QWidget *widget) const;

    // The primary screen as the window system reports it now.
    static ScreenMetrics current();
};

// The pointer's position on the screen in pixels.
QPoint pointerPixels();
