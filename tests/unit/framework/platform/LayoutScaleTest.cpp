/*
 * Checks layoutScale, which derives geometry and font factors from the application font's point
 * size against 9 points, and ScreenMetrics, which applies the font factor to named fonts.
 */
#include "platform/Twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Boxes never shrink: at 8 points, geometry stays 1 while fonts take 8/9. Both factors are held
// between 0.5 and 4, so 2 points gives fonts 0.5 and 100 gives 4. Zero, negative, NaN or infinite
// sizes give 1.
TEST(LayoutScale, FollowsTheApplicationFontAgainstTheSizeTheLayoutsWereDrawnFor)
{
    const struct {
        const char *name;
        double points;
        double geometry, fonts;
    } cases[] = {
        {"the default desktop font shows the layouts as drawn", 9, 1.0, 1.0},
        {"twice the size, twice as large", 18, 2.0, 2.0},
        {"12 points", 12, 12.0 / 9, 12.0 / 9},
        {"20 points", 20, 20.0 / 9, 20.0 / 9},
        {"a fractional size", 10.5, 10.5 / 9, 10.5 / 9},
        {"a smaller font makes the fonts smaller but not the boxes", 8, 1.0, 8.0 / 9},
        {"no size known", 0, 1.0, 1.0},
        {"a negative size", -1, 1.0, 1.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0},
        {"infinite", std::numeric_limits<double>::infinity(), 1.0, 1.0},
        {"a tiny font stops at half size", 2, 1.0, 0.5},
        {"a huge font stops at four times", 100, 4.0, 4.0},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const LayoutScale scale = layoutScale(row.points);
        EXPECT_DOUBLE_EQ(scale.geometry, row.geometry);
        EXPECT_DOUBLE_EQ(scale.fonts, row.fonts);
    }
}

// 18 points makes the font factor 2, so 8.25 becomes 16.5 and points(30) becomes 60.
TEST(LayoutScale, FontsNamedBySizeKeepTheirRatioToTheApplicationFont)
{
    ScreenMetrics metrics;
    metrics.fontScale = layoutScale(18).fonts;
    const QFont title = metrics.font(QStringLiteral("Arial"), 8.25, true);
    EXPECT_EQ(title.family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(title.pointSizeF(), 16.5);
    EXPECT_TRUE(title.bold());
    EXPECT_FALSE(metrics.font(QStringLiteral("Arial"), 9).bold());
    EXPECT_DOUBLE_EQ(metrics.points(30), 60);
}

} // namespace
