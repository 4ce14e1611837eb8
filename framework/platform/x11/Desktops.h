#pragma once

class QWidget;

// Puts a top-level window on every virtual desktop of the window manager, so a panel the
// user left open follows a switch of desktop and the tray icon or hot key find it in view.
// Call before each showing: window managers forget the choice when a window is hidden.
// Does nothing outside X11.
void showOnAllDesktops(QWidget *window);
