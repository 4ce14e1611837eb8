/*
 * Computes the panel's top-left corner in twips from the pointer in pixels, each axis on its own,
 * with 16- and 32-pixel margins converted and rounded half to even.
 */
#include "Placement.h"

#include <cmath>

double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

namespace {

double placeOnAxis(double pointer, double twipsPerPixel, double screenStart, double screenLength, double panel,
                   int marginPixels)
{
    const double margin = roundHalfEven(marginPixels * twipsPerPixel);
    const double screenEnd = screenStart + screenLength;
    double edge = roundHalfEven(pointer * twipsPerPixel);
    // E.g. pointer 1900 px at 15 twips per pixel gives 28500; with a 3000-twip panel, a 240 margin
    // and a screen end of 28800, the edge moves back to 25560.
    if (edge + panel + margin >= screenEnd)
        edge = roundHalfEven(screenEnd - panel - margin);
    if (edge < screenStart + margin)
        edge = screenStart + margin;
    return edge;
}

} // namespace

QPointF placePanel(const PlacementInput &in)
{
    return {placeOnAxis(in.pointerPixels.x(), in.twipsPerPixelX, in.screenOriginTwips.x(), in.screenTwips.width(),
                        in.panelTwips.width(), 16),
            placeOnAxis(in.pointerPixels.y(), in.twipsPerPixelY, in.screenOriginTwips.y(), in.screenTwips.height(),
                        in.panelTwips.height(), 32)};
}
