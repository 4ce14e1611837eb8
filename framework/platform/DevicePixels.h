#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

// Pictures the tools draw themselves are made at the device resolution of the screen the
// widget shows on (two device pixels per pixel at 200 %), so Qt never stretches them.

// An empty picture of a size in pixels for drawing on with ordinary pixel coordinates.
inline QPixmap devicePixmap(QSize pixels, const QWidget *on)
{
    const qreal ratio = on ? on->devicePixelRatioF() : 1.0;
    QPixmap picture(pixels.expandedTo(QSize(1, 1)) * ratio);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// An icon at a size in pixels, rendered for the widget's screen.
inline QPixmap iconPixmap(const QIcon &icon, QSize pixels, const QWidget *on)
{
    return icon.pixmap(pixels, on ? on->devicePixelRatioF() : 1.0);
}
