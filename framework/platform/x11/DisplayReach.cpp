#include "DisplayReach.h"

#include <xcb/xcb.h>

bool canOpenX11Display(const char *name)
{
    xcb_connection_t *connection = xcb_connect(name, nullptr);
    const bool open = xcb_connection_has_error(connection) == 0;
    // xcb_connect always returns a connection object, also a failed one; it must be freed.
    xcb_disconnect(connection);
    return open;
}
