/*
 * Answers questions about the session from environment variables and the primary screen.
 */
#include "Session.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace Session {

bool isWayland()
{
    // Any one signal suffices: the session type, a Wayland display, or Qt's own platform name.
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool hostPassesScreenPositions()
{
    if (!isWayland())
        return true;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    // On Wayland, only KDE or GNOME in the desktop name counts.
    return desktop.contains(QLatin1String("KDE")) || desktop.contains(QLatin1String("GNOME"));
}

QRect screenPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the result is 1024×768.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect workAreaPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : screenPixels();
}

} // namespace Session
