#pragma once

#include <cstdint>

// GNOME's shell keeps the keyboard focus where it was when the user clicks the empty
// desktop: no window takes it, and a window of an X11 program is told nothing (it gets
// no focus-out, _NET_ACTIVE_WINDOW stays). A panel that hides when it loses the focus
// stays open there. While the panel shows, this puts a clear window of the desktop type
// over the screen's background, below every other window, as the programs that draw
// desktop icons do: the user's click on the empty desktop lands on it, the shell gives
// it the focus, and the panel hears that it lost the focus as anywhere else.
//
// It draws nothing (its background is transparent, kept by the X server: no image in
// the program) and exists only while shown. Does nothing outside X11.
class DesktopClickCatcher {
public:
    DesktopClickCatcher() = default;
    ~DesktopClickCatcher();
    DesktopClickCatcher(const DesktopClickCatcher &) = delete;
    DesktopClickCatcher &operator=(const DesktopClickCatcher &) = delete;

    // True where the desktop needs it: GNOME's shell, on the X11 platform.
    static bool neededHere();

    // Covers the background of every monitor, below all other windows.
    void show();
    void hide();
    bool isShown() const { return m_window != 0; }
    // The X window while shown, 0 otherwise.
    std::uint32_t windowId() const { return m_window; }

private:
    std::uint32_t m_window = 0;
    std::uint32_t m_colormap = 0;
};
