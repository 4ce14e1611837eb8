#include "GlobalHotKey.h"

#include <QWidget>

std::unique_ptr<GlobalHotKey> createX11GlobalHotKey();

GlobalHotKey::~GlobalHotKey() = default;

void GlobalHotKey::activateWindow(QWidget *window, std::uint32_t)
{
    if (window) {
        window->raise();
        window->activateWindow();
    }
}

std::unique_ptr<GlobalHotKey> GlobalHotKey::create()
{
    if (std::unique_ptr<GlobalHotKey> x11 = createX11GlobalHotKey())
        return x11;
    // Not on X11 (Wayland without XWayland, or no window system): no key can be owned.
    return std::make_unique<NoGlobalHotKey>();
}
