/*
 * Places the panel at the pointer converted to twips, clamped on each axis to stay within the
 * margins of the screen.
 */
#include "Placement.h"

#include <cmath>

double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

namespace {

double placeOnAxis(double pointer, double twipsPerPixel, double screen, double panel, int marginPixels)
{
    const double margin = roundHalfEven(marginPixels * twipsPerPixel);
    double edge = roundHalfEven(pointer * twipsPerPixel);
    // At 15 twips per pixel, a 3000-twip panel, a 19200-twip screen and pointer x 1200 give 18000.
    // That overflows, so the edge becomes 19200 − 3000 − 240 = 15960.
    if (edge + panel + margin >= screen)
        edge = roundHalfEven(screen - panel - margin);
    if (edge < margin)
        edge = margin;
    return edge;
}

} // namespace

QPointF placePanel(const PlacementInput &in)
{
    return {placeOnAxis(in.pointerPixels.x(), in.twipsPerPixelX, in.screenTwips.width(), in.panelTwips.width(), 16),
            placeOnAxis(in.pointerPixels.y(), in.twipsPerPixelY, in.screenTwips.height(), in.panelTwips.height(), 32)};
}
