#pragma once

#include <QRect>

// What the tool can learn about the desktop session it runs in.
namespace Session {
// True in a Wayland session, also when the tool itself talks X11 through XWayland.
bool isWayland();
// True when the StatusNotifier hosts of this session pass screen positions with a
// click: every host on X11, the KDE and GNOME shells on Wayland. The wlroots bars pass
// a spot on their own bar.
bool hostPassesScreenPositions();
// The primary screen and its work area, in pixels.
QRect screenPixels();
QRect workAreaPixels();
} // namespace Session
