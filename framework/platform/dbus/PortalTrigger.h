#pragma once

#include <QString>

// A hot key as the desktop portal's global shortcuts take it for a preferred trigger:
// the held modifiers (CTRL, ALT, SHIFT, LOGO) and the key's keysym name, joined by "+",
// e.g. "CTRL+ALT+F12". The code is a virtual-key code, the modifiers the flags 1 Alt,
// 2 Ctrl, 4 Shift, 8 Windows key. Empty for a code that names no key.
QString portalTrigger(int code, int modifiers);
