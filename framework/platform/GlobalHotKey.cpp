/*
 * Default activation for backends: raises, then activates the window, ignoring keyTime.
 */
#include "GlobalHotKey.h"

#include <QWidget>

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::activateWindow(QWidget *window, std::uint32_t)
{
    if (window) {
        window->raise();
        window->activateWindow();
    }
}
