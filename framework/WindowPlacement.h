#pragma once

class QWidget;

// Gives a top-level window its outer size in twips, centred on the screen.
void resizeAndCentre(QWidget *window, double widthTwips, double heightTwips);
// Shows a window that is already open in front of the others and activates it.
void bringForward(QWidget *window);
