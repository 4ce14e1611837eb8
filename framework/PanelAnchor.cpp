/*
 * Picks the screen point a panel is anchored to: the host's position, then the pointer, then a
 * screen corner.
 */
#include "PanelAnchor.h"

QPoint notificationCorner(const QRect &screen, const QRect &workArea)
{
    // A work area that starts below the screen top and keeps the same bottom has a bar at the top.
    // For example, screen 0–1079 and work area 40–1079 give y 0.
    const bool cutAtTop = workArea.isValid() && workArea.top() > screen.top() && workArea.bottom() >= screen.bottom();
    const bool cutAtLeft = workArea.isValid() && workArea.left() > screen.left() && workArea.right() >= screen.right();
    return {cutAtLeft ? screen.left() : screen.right(), cutAtTop ? screen.top() : screen.bottom()};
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
