"""The real Sumlet on desktops shaped as users have them: the virtual screen split into
two monitors of different heights, the primary one left or right, and the window
manager's virtual desktops. The panel opens inside the monitor under the pointer, from
the tray icon and from the hot key, and an open panel stays in view on every desktop."""

import os
import time
import unittest

import desktop

SUMLET = os.path.join(desktop.BIN, "Sumlet")
PANEL = (202, 75)  # 3030 x 1125 twips at 15 twips per pixel
SPLASH = (306, 194)  # 4590 x 2910 twips
KEY = "ctrl+alt+k"  # stored as "Code" 75, "Shift" 3


def panels():
    return [w for w in desktop.visible_windows("Sumlet") if desktop.size(w) == PANEL]


def write_settings(auto_hide):
    desktop.write_settings("Sumlet", {
        "General": {"Auto Hide": "True" if auto_hide else "False"},
        "Hot Key": {"Used": "True", "Code": "75", "Shift": "3"},
    })


class DesktopShapesTest(desktop.DesktopTestCase):
    def tearDown(self):
        super().tearDown()
        desktop.set_monitors()
        desktop.xdotool("set_desktop", 0)

    def start_sumlet(self, auto_hide=True, check_splash_on=None):
        write_settings(auto_hide)
        self.start(SUMLET)
        if check_splash_on:
            # The splash comes up in the middle of the monitor under the pointer.
            splash = desktop.wait_until(
                lambda: [w for w in desktop.visible_windows("Sumlet") if desktop.size(w) == SPLASH],
                timeout=3, what="the splash")[0]
            desktop.wait_centred(splash, check_splash_on[1:5])
        icon = desktop.tray_icon("Sumlet")
        # The splash goes before anything is pressed.
        desktop.wait_until(lambda: not [w for w in desktop.visible_windows("Sumlet") if desktop.size(w) != PANEL],
                           timeout=8, what="the splash to go")
        return icon

    def open_and_close(self, how, expected):
        """Opens the panel (a function that clicks or presses), checks where it is and
        closes it again with Escape."""
        how()
        panel = desktop.wait_until(panels, what="the panel")[0]
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        self.assertEqual(desktop.geometry(panel)[:2], expected)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")

    def hot_key_at(self, x, y):
        return lambda: (desktop.move_pointer(x, y), desktop.xdotool("key", KEY))

    def check_layout(self, left, right):
        lx, ly, lw, lh = left[1:5]
        desktop.move_pointer(lx + lw // 2, ly + lh // 2)
        icon = self.start_sumlet(check_splash_on=left)
        rx, ry, rw, rh = right[1:5]
        w, h = PANEL
        # The tray icon sits at the bottom right of the virtual screen, on the right monitor.
        self.open_and_close(lambda: desktop.click(*icon), (rx + rw - 16 - w, ry + rh - 32 - h))
        # The hot key near the top left corner of each monitor and near the bottom right.
        self.open_and_close(self.hot_key_at(rx + 3, ry + 3), (rx + 16, ry + 32))
        self.open_and_close(self.hot_key_at(lx + 3, ly + 3), (lx + 16, ly + 32))
        self.open_and_close(self.hot_key_at(lx + lw - 3, ly + lh - 3), (lx + lw - 16 - w, ly + lh - 32 - h))
        self.open_and_close(self.hot_key_at(rx + 100, ry + 100), (rx + 100, ry + 100))
        # The About box and the help window chosen from the icon's menu open in the
        # middle of the icon's monitor, frame included.
        desktop.choose_from_menu(*icon, *["Down"] * 4, "Return")
        about = desktop.wait_until(lambda: desktop.visible_windows("About Sumlet"), what="the About box")[0]
        desktop.wait_centred(about, right[1:5])
        desktop.choose_from_menu(*icon, *["Down"] * 2, "Return")
        help_window = desktop.wait_until(lambda: desktop.visible_windows("Sumlet Help"), what="the help window")[0]
        desktop.wait_centred(help_window, right[1:5])

    def test_primary_on_the_left_and_a_lower_right_monitor(self):
        left = ("LEFT", 0, 0, 640, 1024, True)
        right = ("RIGHT", 640, 256, 640, 768, False)
        desktop.set_monitors(left, right)
        self.check_layout(left, right)

    def test_primary_on_the_right_and_a_lower_left_monitor(self):
        left = ("LEFT", 0, 424, 800, 600, False)
        right = ("RIGHT", 800, 0, 480, 1024, True)
        desktop.set_monitors(left, right)
        self.check_layout(left, right)

    def test_open_panel_follows_a_switch_of_virtual_desktop(self):
        icon = self.start_sumlet(auto_hide=False)
        desktop.click(*icon)
        panel = desktop.wait_until(panels, what="the panel")[0]
        where = desktop.geometry(panel)

        # On another desktop the open panel is still on show, and the icon and the hot
        # key, which leave an open panel alone, find it there.
        desktop.xdotool("set_desktop", 1)
        desktop.wait_until(lambda: desktop.xdotool("get_desktop").strip() == "1", what="desktop 2")
        time.sleep(0.3)
        self.assertEqual(panels(), [panel])
        desktop.click(*icon)
        desktop.move_pointer(300, 300)
        desktop.xdotool("key", KEY)
        time.sleep(0.3)
        self.assertEqual(panels(), [panel])
        self.assertEqual(desktop.geometry(panel), where)

        # Closed there and opened again by the hot key, it opens on the desktop in use.
        desktop.xdotool("windowactivate", "--sync", panel)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")
        desktop.xdotool("key", KEY)
        panel = desktop.wait_until(panels, what="the panel on desktop 2")[0]
        self.assertEqual(desktop.geometry(panel)[:2], (300, 300))
        desktop.xdotool("set_desktop", 2)
        desktop.wait_until(lambda: desktop.xdotool("get_desktop").strip() == "2", what="desktop 3")
        time.sleep(0.3)
        self.assertEqual(panels(), [panel])


if __name__ == "__main__":
    unittest.main()
