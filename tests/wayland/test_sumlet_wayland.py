"""The real Sumlet on a Wayland desktop: sway with XWayland, waybar's StatusNotifier
tray and the desktop portal's global shortcuts."""

import os
import time
import unittest

import wayland_desktop as wd

SUMLET = os.path.join(wd.BIN, "Sumlet")
PANEL_SIZE = (202, 75)


def panels():
    return [w for w in wd.windows_named("Sumlet") if (w["rect"]["width"], w["rect"]["height"]) == PANEL_SIZE]


def wait_for_panel():
    return wd.wait_until(panels, what="the panel")[0]


def sumlet_item():
    return wd.wait_until(lambda: [i for i in wd.registered_items() if i.startswith("org.kde.StatusNotifierItem-")],
                         what="Sumlet's item in the tray")[0]


class SumletWaylandTest(wd.DesktopTestCase):
    def setUp(self):
        super().setUp()
        if os.path.exists(wd.settings_path("Sumlet")):
            os.remove(wd.settings_path("Sumlet"))

    def tearDown(self):
        super().tearDown()
        # The next test starts its own copy: wait until this one's item has gone.
        wd.wait_until(lambda: not [i for i in wd.registered_items() if i.startswith("org.kde.StatusNotifierItem-")],
                      what="the item to go")

    def test_tray_panel_menu_and_sum(self):
        # The bar (the tray host) starts after the tool, and restarts: the icon comes each time.
        wd.stop_bar()
        self.start(SUMLET)
        wd.wait_until(lambda: wd.windows_named("Sumlet"), what="the splash")
        wd.start_bar(self)
        sumlet_item()
        wd.stop_bar()
        wd.start_bar(self)
        item = sumlet_item()

        # A click on the icon in the bar opens the panel; typing a sum stores it.
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        icon = wd.tray_icon_centre()
        wd.click(*icon)
        panel = wait_for_panel()
        wd.shot("panel-from-bar")
        self.assertTrue(panel["floating"], panel)
        wd.type_text("2+3")
        wd.key("Return")
        saved = wd.wait_until(lambda: wd.settings("Sumlet").get("Sum List"), what="the list to be stored")
        self.assertEqual(saved, {"Item 1": "2+3", "Item 2": "5"})
        wd.key("Escape")
        wd.wait_until(lambda: not panels(), what="Escape to hide the panel")

        # Activate from the host opens it too.
        wd.activate(item)
        wait_for_panel()
        wd.key("Escape")
        wd.wait_until(lambda: not panels(), what="Escape to hide the panel")

        # A right click shows the exported menu in tray mode, drawn by the bar above the
        # icon: its last rows are "Hide automatically" and "Exit", 22 pixels apart.
        wd.click(*icon, button=3)
        time.sleep(0.5)
        wd.shot("tray-menu")
        wd.click(icon[0] - 90, icon[1] - 40)
        self.assertEqual(
            wd.wait_until(lambda: wd.settings("Sumlet").get("General", {}).get("Auto Hide"), what="the option"),
            "False")

        # A host that calls ContextMenu with no screen position gets the tool's own menu
        # in the corner by the tray, not at the stale pointer.
        wd.activate(item, "ContextMenu")
        menu = wd.wait_until(lambda: [w for w in wd.x11_popups() if w[2] > 100], what="the menu")[0]
        x, y, w, h = menu
        # Its corner at the panel's margins, clear of the bar.
        self.assertEqual((x + w, y + h), (1280 - 16, 1024 - 32))
        wd.shot("context-menu")

    def test_hot_key_through_the_portal(self):
        wd.write_settings("Sumlet", {"Hot Key": {"Used": "True", "Code": "123", "Shift": "3"}})
        proc = self.start(SUMLET)
        item = sumlet_item()
        bound = wd.wait_until(lambda: [s for s in wd.bound_shortcuts().values() if s], what="a bound shortcut")
        self.assertEqual(bound, [{"open-panel": "CTRL+ALT+F12"}])
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        self.assertEqual(wd.press_shortcut("CTRL+ALT+F12"), 1)
        wait_for_panel()

        # Exit releases the key.
        wd.menu_event(item, "Exit")
        wd.wait_until(lambda: [w for w in wd.windows_named("Sumlet") if w not in panels()], what="the exit question")
        wd.key("Return")
        proc.wait(10)
        self.assertEqual([s for s in wd.bound_shortcuts().values() if s], [])

    def test_native_wayland_windows_float_at_their_size(self):
        self.start(SUMLET, env={"QT_QPA_PLATFORM": "wayland"})
        splash = wd.wait_until(lambda: wd.windows_named("Sumlet"), what="the splash")[0]
        self.assertTrue(splash["floating"], splash)
        self.assertEqual((splash["rect"]["width"], splash["rect"]["height"]), (306, 194))
        item = sumlet_item()
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        wd.activate(item)
        panel = wait_for_panel()
        wd.shot("native-panel")
        self.assertTrue(panel["floating"], panel)
        self.assertEqual(panel["shell"], "xdg_shell")
        # A menu with no window of ours to hang from floats at its own size too.
        wd.activate(item, "ContextMenu")
        menu = wd.wait_until(lambda: [w for w in wd.windows_named("Sumlet") if w["rect"]["height"] > 100],
                             what="the menu")[0]
        self.assertTrue(menu["floating"], menu)
        self.assertLess(menu["rect"]["width"], 400)


if __name__ == "__main__":
    unittest.main(verbosity=2)
