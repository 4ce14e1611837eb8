#pragma once

class QObject;
class QString;
class QWidget;

// Puts a top-level window on every virtual desktop of the window manager, so a panel the
// user left open follows a switch of desktop and the tray icon or hot key find it in view.
// Call before each showing: window managers forget the choice when a window is hidden.
// Does nothing outside X11.
void showOnAllDesktops(QWidget *window);

// Keeps the program's tool windows (Qt::Tool: the panels, the splash, the enlarged
// character view) out of task bars and pagers, as windows that belong to the tray icon:
// each asks for _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER whenever it is
// shown, just before it is mapped (window managers drop the state of a hidden window;
// Qt keeps states it finds on the window when it maps it). Does nothing outside X11: a
// native Wayland session offers ordinary programs no such request.
void keepToolWindowsOutOfTaskbars(QObject *application);

// Asks the same for a window of another type (a small dialog that belongs to the tray
// icon, not a program window of its own). Call before the window is first shown.
void keepOutOfTaskbars(QWidget *window);

// Asks the window manager to keep the window above ordinary windows, or no longer. Call
// from the window's Show event (before it is mapped) or while it is shown. Does nothing
// outside X11.
void keepAbove(QWidget *window, bool above);

// Hands the window about to be shown the activation token a host gave for it (GNOME's
// tray host sends one before its Activate), so that the desktop lets the window take the
// focus: on X11 and XWayland as the window's _NET_STARTUP_ID, read when it is mapped; on
// Qt's native Wayland platform through XDG_ACTIVATION_TOKEN, which Qt uses (and clears)
// at the window's next activation. Does nothing for an empty token.
void useActivationToken(QWidget *window, const QString &token);
