/*
 * On X11 in a GNOME session, maps a clear window over the whole root, typed as a desktop, so that
 * a click on the desktop background lands on a window of this program and gives it the focus.
 * neededHere checks for both conditions. show builds the window once, on a 32-bit visual with its
 * own colormap, and hide destroys both. Without an X11 connection every member does nothing, apart
 * from hide resetting its ids.
 */
#include "DesktopClickCatcher.h"

#include "X11Atoms.h"

#include <QGuiApplication>
#include <QStringList>

#include <xcb/xcb.h>

#include <initializer_list>
#include <vector>

namespace {

xcb_connection_t *connection()
{
    // This is null without a GUI application or outside the xcb platform.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A visual with an alpha channel, so that the window can be clear; 0 when the screen
// has none.
xcb_visualid_t alphaVisual(const xcb_screen_t *screen)
{
    for (xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
        // Only a depth-32 TrueColor visual carries alpha here; the first one found is used.
        if (depth.data->depth != 32)
            continue;
        for (xcb_visualtype_iterator_t visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            if (visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return visual.data->visual_id;
        }
    }
    return 0;
}

void setAtoms(xcb_connection_t *c, xcb_window_t window, const char *property, std::initializer_list<const char *> names)
{
    std::vector<xcb_atom_t> atoms;
    for (const char *name : names)
        atoms.push_back(internAtom(c, name));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, property), XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

} // namespace

DesktopClickCatcher::~DesktopClickCatcher()
{
    hide();
}

bool DesktopClickCatcher::neededHere()
{
    if (!connection())
        return false;
    // XDG_CURRENT_DESKTOP may list several desktops joined by ':'. For example, "ubuntu:GNOME"
    // splits into two entries and matches.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

void DesktopClickCatcher::show()
{
    xcb_connection_t *c = connection();
    // A second show while the window exists does nothing.
    if (m_window != 0 || !c)
        return;
    // Only the first screen of the display is covered.
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_visualid_t visual = alphaVisual(root);
    if (visual == 0)
        return;
    // A window on a visual other than the root's needs a colormap of that visual and an explicit
    // border pixel, or X rejects its creation. The values follow the order of their XCB_CW bits:
    // back pixel, border pixel, colormap.
    m_colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, m_colormap, root->root, visual);
    m_window = xcb_generate_id(c);
    // A background of 0 is clear with an alpha channel; the server keeps it.
    const uint32_t values[] = {0, 0, m_colormap};
    // Over every monitor: a click on any of their backgrounds counts.
    xcb_create_window(c, 32, m_window, root->root, 0, 0, root->width_in_pixels, root->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
    setAtoms(c, m_window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    setAtoms(c, m_window, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    // It takes the focus when clicked: that is its whole purpose.
    const uint32_t hints[9] = {1 /* input */, 1};
    // WM_HINTS is nine 32-bit fields. The first is the flags, where 1 marks the input field as
    // set, and the second is that field, set to true.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // 0xFFFFFFFF as _NET_WM_DESKTOP puts the window on every workspace.
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &all);
    xcb_map_window(c, m_window);
    // xcb buffers requests; the flush sends them to the server now.
    xcb_flush(c);
}

void DesktopClickCatcher::hide()
{
    xcb_connection_t *c = connection();
    if (m_window == 0)
        return;
    // Without a connection the ids are still cleared, so a later show starts afresh.
    if (c) {
        xcb_destroy_window(c, m_window);
        xcb_free_colormap(c, m_colormap);
        xcb_flush(c);
    }
    m_window = 0;
    m_colormap = 0;
}
