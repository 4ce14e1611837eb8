/*
 * Table-driven tests of the placement helpers on a 1280 x 1024 screen. anchorPixels picks where
 * the panel opens: a trusted pointer, a host's screen position or a work-area corner. menuTopLeft
 * flips a menu so it stays on the screen, and menuBesideControl puts one above or below a control.
 */
#include "PanelAnchor.h"

#include <gtest/gtest.h>

namespace {

const QRect screen(0, 0, 1280, 1024);

struct AnchorCase {
    const char *name;
    QPoint pointer;
    bool pointerTrusted;
    std::optional<QPoint> host;
    bool hostScreen;
    QRect workArea;
    QPoint expected;
};

// A pointer is used only when trusted. A host point counts only when it is in screen coordinates,
// not (0, 0) and inside the screen. Otherwise a corner is taken, and the work area only chooses
// which one: x stays 16 or 1263 and y stays 32 or 991, so a bar at the left gives (16, 991) though
// the work area starts at x 40.
const AnchorCase anchorCases[] = {
    {"x11_pointer", {300, 200}, true, std::nullopt, true, screen, {300, 200}},
    {"x11_host_screen_position_wins", {300, 200}, true, QPoint(1270, 1010), true, screen, {1270, 1010}},
    {"x11_host_zero_means_no_position", {300, 200}, true, QPoint(0, 0), true, screen, {300, 200}},
    {"wayland_stale_pointer_goes_to_corner", {300, 200}, false, std::nullopt, false, screen, {1263, 991}},
    {"wayland_bar_local_position_ignored", {300, 200}, false, QPoint(1250, 12), false, screen, {1263, 991}},
    {"wayland_shell_screen_position", {300, 200}, false, QPoint(1250, 1010), true, screen, {1250, 1010}},
    {"wayland_shell_zero_position", {300, 200}, false, QPoint(0, 0), true, screen, {1263, 991}},
    {"wayland_position_off_screen", {300, 200}, false, QPoint(1500, 1010), true, screen, {1263, 991}},
    {"top_panel_top_right_corner", {300, 200}, false, std::nullopt, false, QRect(0, 30, 1280, 994), {1263, 32}},
    {"left_panel_bottom_left_corner", {300, 200}, false, std::nullopt, false, QRect(40, 0, 1240, 1024), {16, 991}},
    {"bottom_panel_bottom_right_corner", {300, 200}, false, std::nullopt, false, QRect(0, 0, 1280, 994), {1263, 991}},
    {"no_work_area_bottom_right", {300, 200}, false, std::nullopt, false, QRect(), {1263, 991}},
};

class AnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, PicksPointerHostPositionOrCorner)
{
    const AnchorCase &c = GetParam();
    AnchorInput in;
    in.pointerPixels = c.pointer;
    in.pointerTrusted = c.pointerTrusted;
    in.hostPoint = c.host;
    in.hostPassesScreenPositions = c.hostScreen;
    in.screen = screen;
    in.workArea = c.workArea;
    EXPECT_EQ(anchorPixels(in), c.expected);
}

// The generator names each instance after its row, so row names must stay letters, digits and
// underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, testing::ValuesIn(anchorCases),
                         [](const testing::TestParamInfo<AnchorCase> &row) { return std::string(row.param.name); });

struct MenuCase {
    const char *name;
    QPoint anchor;
    QPoint expected;
};

// With a 170 x 160 menu, 1110 + 170 reaches exactly 1280 and fits. At 1111 the menu flips so that
// its last column is the anchor's: 1111 - 170 + 1 = 942, and likewise 865 - 160 + 1 = 706.
const MenuCase menuCases[] = {
    {"room_below_right_opens_at_anchor", {300, 200}, {300, 200}},
    {"bottom_right_corner_opens_up_and_left", {1263, 991}, {1094, 832}},
    {"top_right_corner_opens_down_and_left", {1263, 32}, {1094, 32}},
    {"bottom_left_corner_opens_up", {16, 991}, {16, 832}},
    {"exactly_fits_at_the_right_edge", {1110, 864}, {1110, 864}},
    {"one_pixel_too_far_flips", {1111, 865}, {942, 706}},
};

class MenuTest : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuTest, RightOrBottomEdgeAtTheAnchorWhereItWouldNotFit)
{
    const MenuCase &c = GetParam();
    EXPECT_EQ(menuTopLeft(c.anchor, QSize(170, 160), screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTest, testing::ValuesIn(menuCases),
                         [](const testing::TestParamInfo<MenuCase> &row) { return std::string(row.param.name); });

// A menu goes below, at the control's bottom (200 + 20 = 220). Lacking room there, it goes above,
// its bottom against the control's top (900 - 160 = 740). The tall rows compare room: 124 pixels
// below against 100 above gives 1024 - 160 = 864, and 24 below against 150 above gives 0.
TEST(MenuBesideControl, BelowAboveOrTheRoomierSideNeverOverTheControl)
{
    const QSize menu(170, 160);
    const struct {
        const char *name;
        QRect control;
        QPoint expected;
    } rows[] = {
        {"below where it fits", QRect(300, 200, 100, 20), {300, 220}},
        {"just fits below", QRect(300, 844, 100, 20), {300, 864}},
        {"above by the bottom edge", QRect(300, 900, 100, 20), {300, 740}},
        {"left edge moved in at the right", QRect(1200, 200, 60, 20), {1110, 220}},
        // A control taller than the screen's room on both sides: the roomier side, kept
        // on the screen.
        {"tall control, more room below", QRect(300, 100, 100, 800), {300, 864}},
        {"tall control, more room above", QRect(300, 150, 100, 850), {300, 0}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint at = menuBesideControl(row.control, menu, screen);
        EXPECT_EQ(at, row.expected);
    }
}

} // namespace
