#include "PanelAnchor.h"

QPoint notificationCorner(const QRect &screen, const QRect &workArea)
{
    const bool cutAtTop = workArea.isValid() && workArea.top() > screen.top() && workArea.bottom() >= screen.bottom();
    const bool cutAtLeft = workArea.isValid() && workArea.left() > screen.left() && workArea.right() >= screen.right();
    // Inside the panel's margins, so that a menu opened here clears a bar that keeps no
    // room of its own in the work area; the panel is pushed to the same margins anyway.
    return {cutAtLeft ? screen.left() + cornerMarginX : screen.right() - cornerMarginX,
            cutAtTop ? screen.top() + cornerMarginY : screen.bottom() - cornerMarginY};
}

QPoint anchorPixels(const AnchorInput &in)
{
    // Many hosts pass 0, 0 when they have no position to give.
    if (in.hostPoint && in.hostPassesScreenPositions && !in.hostPoint->isNull() && in.screen.contains(*in.hostPoint))
        return *in.hostPoint;
    if (in.pointerTrusted)
        return in.pointerPixels;
    return notificationCorner(in.screen, in.workArea);
}

QPoint menuTopLeft(const QPoint &anchor, const QSize &menu, const QRect &screen)
{
    int x = anchor.x();
    int y = anchor.y();
    if (x + menu.width() - 1 > screen.right())
        x = anchor.x() - menu.width() + 1;
    if (y + menu.height() - 1 > screen.bottom())
        y = anchor.y() - menu.height() + 1;
    return {qMax(x, screen.left()), qMax(y, screen.top())};
}

QPoint menuBesideControl(const QRect &control, const QSize &menu, const QRect &screen)
{
    const int roomBelow = screen.bottom() - control.bottom();
    const int roomAbove = control.top() - screen.top();
    int y;
    if (menu.height() <= roomBelow || roomBelow >= roomAbove)
        y = control.bottom() + 1;
    else
        y = control.top() - menu.height();
    y = qMax(screen.top(), qMin(y, screen.bottom() - menu.height() + 1));
    const int x = qMax(screen.left(), qMin(control.left(), screen.right() - menu.width() + 1));
    return {x, y};
}
