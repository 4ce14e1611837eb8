/*
 * Checks Contrast::ratio, a symmetric luminance ratio running from 1 for equal colours to 21 for
 * black against white. It also checks Contrast::markColour, which keeps the preferred colour if it
 * stands out enough from the background, then tries the fallback, and otherwise picks black or
 * white, whichever contrasts more.
 */
#include "Contrast.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatioOfLuminances)
{
    EXPECT_NEAR(Contrast::ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Contrast::ratio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(Contrast::ratio(QColor("#3d3d3d"), QColor("#3d3d3d")), 1.0, 1e-9);
    // A known pair: mid grey #777777 on white is just under 4.5 to 1.
    EXPECT_NEAR(Contrast::ratio(QColor("#777777"), Qt::white), 4.48, 0.01);
    // One step darker than #777777 moves the ratio across 4.5.
    EXPECT_NEAR(Contrast::ratio(QColor("#767676"), Qt::white), 4.54, 0.01);
}

TEST(Contrast, MarkTakesTheFirstColourThatStandsOutByThreeToOne)
{
    // In the last row neither candidate reaches the minimum against #777777. Since white to black
    // is 21, black on that grey is about 21 / 4.48 ≈ 4.69, beating white's 4.48, so black is
    // chosen.
    const struct {
        const char *name;
        QColor preferred, background, fallback, expected;
    } cases[] = {
        {"light palette: the selection colour on white stays", QColor("#308cc6"), Qt::white, Qt::black,
         QColor("#308cc6")},
        {"dark palette: a dark blue selection on dark grey gives way to the text colour", QColor("#12608a"),
         QColor("#3d3d3d"), Qt::white, Qt::white},
        {"high contrast: white on black stays", Qt::white, Qt::black, Qt::yellow, Qt::white},
        {"neither stands out on a dark fill: white", QColor("#303030"), QColor("#202020"), QColor("#404040"),
         Qt::white},
        {"neither stands out on a light fill: black", QColor("#e0e0e0"), QColor("#f0f0f0"), QColor("#d0d0d0"),
         Qt::black},
        {"neither stands out on mid grey: the better of black and white", QColor("#707070"), QColor("#777777"),
         QColor("#808080"), Qt::black},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QColor mark = Contrast::markColour(row.preferred, row.background, row.fallback);
        // Compares packed RGB, so a named Qt colour and a hex string with the same channels count
        // as equal.
        EXPECT_EQ(mark.rgb(), row.expected.rgb());
        // Every result must reach MarkMinimum, including the black-or-white last resort.
        EXPECT_GE(Contrast::ratio(mark, row.background), Contrast::MarkMinimum);
    }
}

} // namespace
