#pragma once

class QWidget;

// Gives a top-level window its outer size in twips, centred on the monitor under the
// pointer (where the tray icon or the panel was used).
void resizeAndCentre(QWidget *window, double widthTwips, double heightTwips);
// Shows a window that is already open in front of the others and activates it.
void bringForward(QWidget *window);
