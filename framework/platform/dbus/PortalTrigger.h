#pragma once

#include <QString>

#include <optional>

// A hot key as the desktop portal's global shortcuts take it for a preferred trigger:
// the held modifiers (CTRL, ALT, SHIFT, LOGO) and the key's keysym name, joined by "+",
// e.g. "CTRL+ALT+F12". The code is a virtual-key code, the modifiers the flags 1 Alt,
// 2 Ctrl, 4 Shift, 8 Windows key. Empty for a code that names no key.
QString portalTrigger(int code, int modifiers);

// A key the desktop describes in its own words, as a portal's answer gives a trigger
// (Qt's form, "Ctrl+Alt+S", "Meta+F12", or the form portalTrigger makes; the first
// where it lists several), as the
// virtual-key code and modifier flags portalTrigger takes. Empty for a description that
// is not one key with modifiers this tool can name.
struct PortalKey {
    int code = 0;
    int modifiers = 0;
};
std::optional<PortalKey> keyFromTriggerDescription(const QString &description);
