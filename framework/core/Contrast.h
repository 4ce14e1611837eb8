#pragma once

#include <QColor>

// Colours of marks drawn over other colours (rings, outlines) that must stay visible in
// any palette, light, dark or high-contrast.
namespace Contrast {

// The contrast ratio of two colours by their relative luminance, (L1 + 0.05) / (L2 + 0.05)
// with the lighter first: 1 for equal colours, 21 for black on white.
double ratio(const QColor &a, const QColor &b);

// The least ratio a mark needs against what is around it to be seen: 3 to 1.
inline constexpr double MarkMinimum = 3.0;

// The colour to draw a mark in over a background: the preferred colour where it stands
// out enough, else the fallback where that does, else black or white, whichever stands
// out more (one of them always reaches 3 to 1 against any colour).
QColor markColour(const QColor &preferred, const QColor &background, const QColor &fallback);

} // namespace Contrast
