#include "Placement.h"

#include <QSize>

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char *name;
    QPoint pointer;
    QPointF expectedPixels;
    QSizeF panelPixels{202, 75};
};

TEST(Placement, PanelOpensAtThePointerWithinTheScreenMargins)
{
    // A 1280 x 1024 screen at 15 twips per pixel, a panel of 202 x 75 pixels unless the row says.
    const PlacementCase cases[] = {
        {"room at the pointer", {400, 300}, {400, 300}},
        {"bottom right corner", {1275, 1019}, {1280 - 16 - 202, 1024 - 32 - 75}},
        {"top left corner", {0, 0}, {16, 32}},
        {"one pixel into the right margin is pushed back", {1280 - 16 - 201, 10}, {1280 - 16 - 202, 32}},
        {"one pixel short of the right margin stays", {1280 - 16 - 203, 100}, {1280 - 16 - 203, 100}},
        // Pushed back, this panel would start 10 pixels from the left and 20 from the top.
        {"wider and taller than the screen less its margins: left and top margins win", {400, 300}, {16, 32},
         {1280 - 16 - 10, 1024 - 32 - 20}},
    };
    for (const PlacementCase &row : cases) {
        SCOPED_TRACE(row.name);
        PlacementInput in;
        in.pointerPixels = row.pointer;
        in.screenTwips = QSizeF(1280 * 15, 1024 * 15);
        in.panelTwips = row.panelPixels * 15;
        const QPointF twips = placePanel(in);
        EXPECT_DOUBLE_EQ(twips.x(), row.expectedPixels.x() * 15);
        EXPECT_DOUBLE_EQ(twips.y(), row.expectedPixels.y() * 15);
    }
}

TEST(Placement, PanelStaysOnTheMonitorUnderThePointer)
{
    // Two monitors at 15 twips per pixel, a panel of 202 x 75 pixels. Left: 1280 x 1024 at
    // 0, 0. Right: 1024 x 768 at 1280, 200 (its top lower than the left one's). Above:
    // 800 x 600 at 0, -600.
    struct Monitor {
        QPoint origin;
        QSize size;
    };
    const Monitor left{{0, 0}, {1280, 1024}};
    const Monitor right{{1280, 200}, {1024, 768}};
    const Monitor above{{0, -600}, {800, 600}};
    const struct {
        const char *name;
        Monitor monitor;
        QPoint pointer;
        QPointF expectedPixels;
    } cases[] = {
        {"right monitor, bottom right corner", right, {2300, 965}, {2304 - 16 - 202, 968 - 32 - 75}},
        {"right monitor, top left corner", right, {1281, 201}, {1280 + 16, 200 + 32}},
        {"right monitor, room at the pointer", right, {1700, 500}, {1700, 500}},
        {"left monitor, bottom right corner", left, {1275, 1019}, {1280 - 16 - 202, 1024 - 32 - 75}},
        {"monitor above, top left corner", above, {3, -598}, {16, -600 + 32}},
        {"monitor above, bottom right corner", above, {797, -2}, {800 - 16 - 202, -32 - 75}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        PlacementInput in;
        in.pointerPixels = row.pointer;
        in.screenOriginTwips = QPointF(row.monitor.origin.x() * 15, row.monitor.origin.y() * 15);
        in.screenTwips = QSizeF(row.monitor.size.width() * 15, row.monitor.size.height() * 15);
        in.panelTwips = QSizeF(3030, 1125);
        const QPointF twips = placePanel(in);
        EXPECT_DOUBLE_EQ(twips.x(), row.expectedPixels.x() * 15);
        EXPECT_DOUBLE_EQ(twips.y(), row.expectedPixels.y() * 15);
    }
}

TEST(Placement, UnevenTwipsPerPixelRoundHalvesToEven)
{
    PlacementInput in;
    in.pointerPixels = QPoint(5, 0);
    in.twipsPerPixelX = 12.5; // 120 DPI gives 12 twips; an odd factor shows the rounding
    in.twipsPerPixelY = 12.5;
    in.screenTwips = QSizeF(10000, 10000);
    in.panelTwips = QSizeF(3000, 1000);
    const QPointF twips = placePanel(in);
    EXPECT_DOUBLE_EQ(twips.x(), 200); // margin 16 * 12.5 = 200 beats 62.5 -> 62
    EXPECT_DOUBLE_EQ(twips.y(), 400); // margin 32 * 12.5
    in.pointerPixels = QPoint(101, 101);
    EXPECT_DOUBLE_EQ(placePanel(in).x(), 1262); // 1262.5 rounds to even
    EXPECT_DOUBLE_EQ(roundHalfEven(2.5), 2);
    EXPECT_DOUBLE_EQ(roundHalfEven(3.5), 4);
}

} // namespace
