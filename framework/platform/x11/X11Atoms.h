#pragma once

#include <xcb/xcb.h>

// The atom the X server has for the name, or XCB_ATOM_NONE when it gives no answer.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);
