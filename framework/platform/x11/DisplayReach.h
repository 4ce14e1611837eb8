#pragma once

// Whether an X11 display (a name as DISPLAY holds it) can be opened now. One short
// connection that is closed again, so a tool can say plainly that it has no display
// instead of ending in Qt's abort about platform plugins.
bool canOpenX11Display(const char *name);
