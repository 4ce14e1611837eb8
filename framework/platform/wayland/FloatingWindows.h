#pragma once

class QObject;

// On Qt's native Wayland platform a tiling compositor would tile the tools' windows
// (the splash, the panel, even a menu that has no window of ours to hang from) across
// the screen. Telling the compositor each window's size as its smallest and largest
// makes it a fixed-size window, which compositors float at its own size. Does nothing
// on other platforms. The windows themselves may still resize (the panel's edges):
// the hint follows each new size.
void keepWindowsFloatingOnWayland(QObject *application);
