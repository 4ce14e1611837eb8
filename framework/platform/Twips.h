#pragma once

#include <QPoint>
#include <QRectF>
#include <QSize>

class QScreen;
class QWidget;

// Window geometry is kept in twips (1440 to the inch). This is the one place where
// twips meet the screen's pixels.
struct ScreenMetrics {
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    // The monitor's place on the virtual screen and its size; with two monitors the
    // second one's origin is not 0, 0.
    QPoint originPixels{0, 0};
    QSize sizePixels{1024, 768};

    double widthTwips() const { return sizePixels.width() * twipsPerPixelX; }
    double heightTwips() const { return sizePixels.height() * twipsPerPixelY; }
    double leftTwips() const { return originPixels.x() * twipsPerPixelX; }
    double topTwips() const { return originPixels.y() * twipsPerPixelY; }

    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    double toTwipsX(double pixels) const { return pixels * twipsPerPixelX; }
    double toTwipsY(double pixels) const { return pixels * twipsPerPixelY; }

    // A window's or control's rectangle given in twips, and read back in twips.
    void place(QWidget *widget, double left, double top, double width, double height) const;
    QRectF twipsRect(const QWidget *widget) const;

    // The monitor under the pointer as the window system reports it now (the primary
    // one when the pointer is on none).
    static ScreenMetrics current();
    // The monitor that shows most of a window, for windows that belong with it.
    static ScreenMetrics of(const QWidget *window);
    static ScreenMetrics of(const QScreen *screen);
};

// Moves a top-level window so that its outer frame is centred on the monitor. A framed
// window that is not yet on show is centred again, once, when the window manager has
// framed it and its frame's size is known.
void centreOn(QWidget *window, const ScreenMetrics &monitor);

// The pointer's position on the screen in pixels.
QPoint pointerPixels();
