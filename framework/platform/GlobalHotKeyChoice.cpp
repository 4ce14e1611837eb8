#include "GlobalHotKey.h"

#include "Session.h"
#include "dbus/GlobalHotKeyPortal.h"
#include "x11/GlobalHotKeyX11.h"

std::unique_ptr<GlobalHotKey> GlobalHotKey::create()
{
    // In a Wayland session an X11 key grab fires only while an XWayland window has the
    // focus: there the portal's global shortcuts are the one way, or there is none.
    if (Session::isWayland()) {
        if (PortalGlobalHotKey::portalPresent())
            return std::make_unique<PortalGlobalHotKey>();
        return std::make_unique<NoGlobalHotKey>();
    }
    if (std::unique_ptr<GlobalHotKey> x11 = createX11GlobalHotKey())
        return x11;
    // No window system that gives programs a key of their own.
    return std::make_unique<NoGlobalHotKey>();
}
