#pragma once

class QWidget;

// Gives a top-level window its inner size in twips, centred on the monitor under the
// pointer (where the tray icon or the panel was used).
void resizeAndCentre(QWidget *window, double widthTwips, double heightTwips);
// The same with the outer size, frame and title bar included, where the window manager
// tells the frame's size.
void resizeFrameAndCentre(QWidget *window, double widthTwips, double heightTwips);
// Shows a window that is already open in front of the others and activates it.
void bringForward(QWidget *window);
