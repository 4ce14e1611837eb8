/*
 * Sends the intern request and blocks until the server replies.
 */
#include "X11Atoms.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // xcb replies are malloc'ed; free it after copying the atom.
    std::free(reply);
    return atom;
}
