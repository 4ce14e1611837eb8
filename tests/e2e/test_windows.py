"""The splash, Help and About windows of each real tool."""

import os
import re
import time
import unittest

import desktop

TOOLS = ["Sumlet", "Glyphlet", "Datelet"]
SPLASH_SIZE = (306, 194)  # 4590 x 2910 twips
HELP_OUTER_SIZE = (436, 255)  # 6540 x 3825 twips


def splashes(title):
    return [w for w in desktop.visible_windows(title) if desktop.size(w) == SPLASH_SIZE]


def help_file_text(title):
    """The tool's help file as the viewer shows it: line ends as line feeds, spaces trimmed."""
    with open(os.path.join(desktop.BIN, f"{title}.txt"), encoding="cp1252") as file:
        return file.read().replace("\r\n", "\n").strip(" ")


def choose_from_tray_menu(icon, downs):
    """Opens the icon's menu and picks the item that many Down presses away."""
    desktop.choose_from_menu(*icon, *["Down"] * downs, "Return")


class WindowsTest(desktop.DesktopTestCase):
    def check_tool(self, title):
        started = time.monotonic()
        proc = self.start(os.path.join(desktop.BIN, title))
        splash = desktop.wait_until(lambda: splashes(title), timeout=3, what=f"the {title} splash")[0]
        seen = time.monotonic()
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", desktop.window_types(splash))
        self.assertTrue(desktop.left_out_of_taskbars(splash))
        desktop.wait_until(lambda: not splashes(title), timeout=3.5, what=f"the {title} splash to go")
        gone = time.monotonic()
        self.assertLess(gone - started, 3.5)
        # Up for its two and a half seconds; seen late, it can only seem shorter.
        self.assertGreater(gone - seen, 1.5)
        icon = desktop.tray_icon(title)

        # The panel, each time it opens, stays out of task bars and pagers too (window
        # managers drop a hidden window's state). Clicks far enough apart not to be one
        # double click.
        for _ in range(2):
            time.sleep(0.6)
            desktop.click(*icon)
            panel = desktop.wait_until(lambda: desktop.visible_windows(title), what=f"the {title} panel")
            self.assertTrue(desktop.left_out_of_taskbars(panel[0]))
            desktop.xdotool("windowactivate", "--sync", panel[0])
            desktop.xdotool("key", "Escape")
            desktop.wait_until(lambda: not desktop.visible_windows(title), what="Escape to hide the panel")

        # Help: Open, Help, ... in the tray menu.
        choose_from_tray_menu(icon, 2)
        help_window = desktop.wait_until(lambda: desktop.visible_windows(f"{title} Help"), what="the help window")[0]
        # 6540 x 3825 twips and centred on the screen by its outer frame, title bar included.
        desktop.wait_until(lambda: desktop.frame_geometry(help_window)[2:] == HELP_OUTER_SIZE,
                           what=f"the help window's frame to be {HELP_OUTER_SIZE}")
        desktop.wait_centred(help_window)
        self.assertFalse(desktop.offers_minimise_or_maximise(help_window))
        # Read from the keyboard, copied whole with its lines as the file has them, and
        # closed with Escape.
        desktop.xdotool("windowactivate", "--sync", help_window)
        desktop.xdotool("key", "ctrl+a", "ctrl+c")
        desktop.wait_until(lambda: desktop.clipboard().strip(" ") == help_file_text(title), what="the help text copied")
        desktop.xdotool("key", "ctrl+End", "Escape")
        desktop.wait_until(lambda: not desktop.visible_windows(f"{title} Help"), what="Escape to close Help")

        # About twice leaves one About box.
        choose_from_tray_menu(icon, 4)
        about = desktop.wait_until(lambda: desktop.visible_windows(f"About {title}"), what="the About box")
        desktop.wait_centred(about[0])
        self.assertFalse(desktop.offers_minimise_or_maximise(about[0]))
        choose_from_tray_menu(icon, 4)
        time.sleep(0.5)
        self.assertEqual(desktop.visible_windows(f"About {title}"), about)
        desktop.xdotool("windowactivate", "--sync", about[0])
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not desktop.visible_windows(f"About {title}"), what="Escape to close About")
        self.assertIsNone(proc.poll())

    def test_sumlet(self):
        self.check_tool("Sumlet")

    def test_glyphlet(self):
        self.check_tool("Glyphlet")

    def test_datelet(self):
        self.check_tool("Datelet")


def stacking():
    """The managed windows from the bottom of the stack to the top."""
    out = desktop.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def window_icon(window):
    """The pictures of the window's _NET_WM_ICON, as xprop gives them."""
    return desktop.run("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON").split("=", 1)[-1]


def wm_states(window):
    return desktop.run("xprop", "-id", str(window), "_NET_WM_STATE", check=False)


class WindowsOverThePanelTest(desktop.DesktopTestCase):
    def test_windows_opened_with_the_panel_up_stand_above_it(self):
        self.start(os.path.join(desktop.BIN, "Sumlet"))
        icon = desktop.tray_icon("Sumlet")
        time.sleep(3)  # the splash has gone
        desktop.click(*icon)
        panel = desktop.wait_until(lambda: desktop.visible_windows("Sumlet"), what="the panel")[0]
        # Help is a program window, listed in task bars; About and the hot-key dialog
        # belong to the tray icon.
        for title, downs, listed in (("Sumlet Help", 2, True), ("About Sumlet", 4, False), ("Hot Key Setup", 5, False)):
            with self.subTest(title):
                choose_from_tray_menu(icon, downs)
                window = desktop.wait_until(lambda: desktop.visible_windows(title), what=title)[0]
                self.assertEqual(desktop.left_out_of_taskbars(window), not listed)
                if not listed:
                    self.assertEqual(window_icon(window), window_icon(panel), "the tool's icon, not a generic one")
                desktop.wait_until(lambda: window in stacking(), what=f"{title} to be stacked")
                self.assertEqual(desktop.visible_windows("Sumlet"), [panel], "the panel stays up")
                order = stacking()
                self.assertGreater(order.index(window), order.index(panel), f"{title} is above the panel")
                desktop.xdotool("windowactivate", "--sync", window)
                desktop.xdotool("key", "Escape")
                desktop.wait_until(lambda: not desktop.visible_windows(title), what=f"Escape to close {title}")

        # Once the panel has gone, help is an ordinary window again.
        choose_from_tray_menu(icon, 2)
        help_window = desktop.wait_until(lambda: desktop.visible_windows("Sumlet Help"), what="help")[0]
        desktop.wait_until(lambda: "_NET_WM_STATE_ABOVE" in wm_states(help_window), what="help above the panel")
        desktop.xdotool("windowactivate", "--sync", panel)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not desktop.visible_windows("Sumlet"), what="Escape to hide the panel")
        desktop.wait_until(lambda: "_NET_WM_STATE_ABOVE" not in wm_states(help_window), what="help no longer above")


if __name__ == "__main__":
    unittest.main()
