/*
 * Table-driven checks of anchorPixels, which picks the pixel a panel is anchored at. A trusted
 * pointer is used unless the host supplies a nonzero screen position, which then wins. With an
 * untrusted pointer, a host point counts only when hostPassesScreenPositions is set and the point
 * lies on the screen. Otherwise the result is a screen corner on the side the work area is not cut
 * from.
 */
#include "PanelAnchor.h"

#include <gtest/gtest.h>

namespace {

// 1280 by 1024, so the far corner pixel is (1279, 1023): corners are inclusive, not the
// rectangle's width and height.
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

// Work areas show the corner choice: a work area starting at y 30 yields (1279, 0), one starting
// at x 40 yields (0, 1023), and an empty QRect falls back to bottom right.
const AnchorCase anchorCases[] = {
    {"x11_pointer", {300, 200}, true, std::nullopt, true, screen, {300, 200}},
    {"x11_host_screen_position_wins", {300, 200}, true, QPoint(1270, 1010), true, screen, {1270, 1010}},
    {"x11_host_zero_means_no_position", {300, 200}, true, QPoint(0, 0), true, screen, {300, 200}},
    {"wayland_stale_pointer_goes_to_corner", {300, 200}, false, std::nullopt, false, screen, {1279, 1023}},
    {"wayland_bar_local_position_ignored", {300, 200}, false, QPoint(1250, 12), false, screen, {1279, 1023}},
    {"wayland_shell_screen_position", {300, 200}, false, QPoint(1250, 1010), true, screen, {1250, 1010}},
    {"wayland_shell_zero_position", {300, 200}, false, QPoint(0, 0), true, screen, {1279, 1023}},
    {"wayland_position_off_screen", {300, 200}, false, QPoint(1500, 1010), true, screen, {1279, 1023}},
    {"top_panel_top_right_corner", {300, 200}, false, std::nullopt, false, QRect(0, 30, 1280, 994), {1279, 0}},
    {"left_panel_bottom_left_corner", {300, 200}, false, std::nullopt, false, QRect(40, 0, 1240, 1024), {0, 1023}},
    {"bottom_panel_bottom_right_corner", {300, 200}, false, std::nullopt, false, QRect(0, 0, 1280, 994), {1279, 1023}},
    {"no_work_area_bottom_right", {300, 200}, false, std::nullopt, false, QRect(), {1279, 1023}},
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

// The generator names each instance after its case, so names must stay unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, testing::ValuesIn(anchorCases),
                         [](const testing::TestParamInfo<AnchorCase> &info) { return std::string(info.param.name); });

} // namespace
