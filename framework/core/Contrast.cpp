/*
 * Computes the contrast ratio of two colours from their relative luminance, and picks a mark
 * colour that clears the minimum against a background by trying the preferred colour, then the
 * fallback, then black or white.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// A channel of sRGB (0 to 1) made linear.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

namespace Contrast {

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Black on white: la = 0 and lb = 1, so the ratio is 1.05 / 0.05 = 21; the order of the
    // arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor markColour(const QColor &preferred, const QColor &background, const QColor &fallback)
{
    if (ratio(preferred, background) >= MarkMinimum)
        return preferred;
    if (ratio(fallback, background) >= MarkMinimum)
        return fallback;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie black wins.
    return ratio(black, background) >= ratio(white, background) ? black : white;
}

} // namespace Contrast
