#pragma once

#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

// The layouts were drawn for the desktop font Qt gives an X11 desktop without a theme:
// 9 points. At that size they are shown exactly as drawn.
inline constexpr double LayoutDrawnForPoints = 9.0;

// How much larger than drawn the layouts are shown with an application font of this many
// points. The fonts the layouts name by size keep their ratio to the application font.
// The geometry grows in the same proportion, so that the controls that take the
// application font keep their room, but never shrinks below the size drawn: tick boxes,
// arrows and frames keep their pixels at any font, and a box made smaller round them
// would cut its caption. An unknown size (0, negative, not a number) leaves everything
// as drawn; the scale is held to 0.5 ... 4 so that a stray setting cannot make a text
// vanish or a panel outgrow any screen.
struct LayoutScale {
    double geometry = 1.0;
    double fonts = 1.0;
};
LayoutScale layoutScale(double applicationPoints);

// The application font's size in points (a font given in pixels is converted at the
// screen's logical resolution).
double applicationPoints(const QScreen *screen);

// Window geometry is kept in twips (1440 to the inch). This is the one place where
// twips meet the screen's pixels.
struct ScreenMetrics {
    // Twips per pixel of the layouts: the screen's own, divided by geometryScale.
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    // The layouts' scales for the desktop's font size (layoutScale), 1 at the size they
    // were drawn for.
    double geometryScale = 1.0;
    double fontScale = 1.0;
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

    // A font the layouts name by its size in points, at the scale of the layouts; and
    // such a size alone, for a font that keeps its other properties.
    QFont font(const QString &family, double points, bool bold = false) const;
    double points(double layoutPoints) const { return layoutPoints * fontScale; }

    // The monitor under the pointer as the window system reports it now (the primary
    // one when the pointer is on none).
    static ScreenMetrics current();
    // The monitor that shows most of a window, for windows that belong with it.
    static ScreenMetrics of(const QWidget *window);
    static ScreenMetrics of(const QScreen *screen);
};

// Moves a top-level window so that its outer frame is centred on the monitor; with an
// outer size, first sizes the window so that its frame has that size. A framed window
// that is not yet on show is sized and centred again, once, when the window manager has
// framed it and its frame's size is known.
void centreOn(QWidget *window, const ScreenMetrics &monitor, std::optional<QSize> outerPixels = std::nullopt);

// The pointer's position on the screen in pixels.
QPoint pointerPixels();
