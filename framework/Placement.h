#pragma once

#include <QPoint>
#include <QPointF>
#include <QSizeF>

// Where the panel opens: its top-left corner at the pointer, pushed back so that it
// stays 16 pixels inside the screen's right edge and 32 pixels inside its bottom edge,
// and never closer than those margins to the left and top. All lengths in twips except
// the pointer, which the window system gives in pixels.
struct PlacementInput {
    QPoint pointerPixels;
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    QSizeF screenTwips;
    QSizeF panelTwips;
};

QPointF placePanel(const PlacementInput &in);

// Rounds to the nearest whole number, halves going to the even neighbour.
double roundHalfEven(double value);
