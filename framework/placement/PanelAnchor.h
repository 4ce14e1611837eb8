#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The point the panel and the tray menu open from. Where the tool can read the pointer
// it is the pointer. In a Wayland session the pointer the tool reads is stale while the
// real one is over other programs' surfaces (the panel, the bar): there the position a
// StatusNotifier host passed with its click counts when it is a screen position, and
// otherwise the screen corner nearest the notification area, which the usual margins
// then push the panel away from.
struct AnchorInput {
    QPoint pointerPixels;
    // False in a Wayland session.
    bool pointerTrusted = true;
    // What a StatusNotifier host passed with Activate or ContextMenu, if anything.
    std::optional<QPoint> hostPoint;
    // True for hosts that pass screen positions; others pass a spot on their own bar.
    bool hostPassesScreenPositions = false;
    // The screen and its work area (the screen less the panels that keep their room).
    QRect screen;
    QRect workArea;
};

QPoint anchorPixels(const AnchorInput &in);

// The corner of the screen nearest the notification area (the side where the work area
// is cut off by a panel; bottom right when nothing says otherwise), the panel's margins
// inside the screen's edges.
constexpr int cornerMarginX = 16;
constexpr int cornerMarginY = 32;
QPoint notificationCorner(const QRect &screen, const QRect &workArea);

// Where a menu of the given size opens from the anchor when the anchor is not the
// pointer (the window system then no longer flips a menu that does not fit, it only
// pushes it inside the screen): its top-left corner at the anchor, or, where the menu
// would not fit, its right or bottom edge there instead.
QPoint menuTopLeft(const QPoint &anchor, const QSize &menu, const QRect &screen);

// Where a menu opened from the keyboard goes: beside the control that has the focus,
// never over it, so the user still sees what the menu is about. Below the control where
// the menu fits there, else above it, else on the side with more room; its left edge at
// the control's, moved left as far as the screen needs.
QPoint menuBesideControl(const QRect &control, const QSize &menu, const QRect &screen);
