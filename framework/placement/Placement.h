#pragma once

#include <QPoint>
#include <QPointF>
#include <QSizeF>

// Where the panel opens: its top-left corner at the pointer, pushed back so that it
// stays 16 pixels inside the monitor's right edge and 32 pixels inside its bottom edge,
// and never closer than those margins to the monitor's left and top. The monitor is the
// one under the pointer, given by its origin on the virtual screen and its size: with
// two monitors the second starts where the first ends. All lengths in twips except the
// pointer, which the window system gives in pixels.
struct PlacementInput {
    QPoint pointerPixels;
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    QPointF screenOriginTwips{0, 0};
    QSizeF screenTwips;
    QSizeF panelTwips;
};

QPointF placePanel(const PlacementInput &in);

// Rounds to the nearest whole number, halves going to the even neighbour.
double roundHalfEven(double value);
