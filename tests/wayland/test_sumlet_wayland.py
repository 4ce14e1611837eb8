"""The real Sumlet on a Wayland desktop: sway with XWayland, waybar's StatusNotifier
tray and the desktop portal's global shortcuts."""

import os
import time
import unittest

import wayland_desktop as wd

SUMLET = os.path.join(wd.BIN, "Sumlet")
PANEL_SIZE = (202, 75)
SPLASH_SIZE = (306, 194)


def panels():
    return [w for w in wd.windows_named("Sumlet") if (w["rect"]["width"], w["rect"]["height"]) == PANEL_SIZE]


def wait_for_panel():
    """The panel, once keys pressed reach it."""
    return wd.wait_until(lambda: [p for p in panels() if wd.has_keyboard(p)], what="the panel to take the keyboard")[0]


def message_boxes():
    """Sumlet's windows other than the panel and the splash."""
    return [w for w in wd.windows_named("Sumlet")
            if (w["rect"]["width"], w["rect"]["height"]) not in (PANEL_SIZE, SPLASH_SIZE)]


def sumlet_item():
    return wd.wait_until(lambda: [i for i in wd.registered_items() if i.startswith("org.kde.StatusNotifierItem-")],
                         what="Sumlet's item in the tray")[0]


class SumletWaylandTest(wd.DesktopTestCase):
    def setUp(self):
        super().setUp()
        if os.path.exists(wd.settings_path("Sumlet")):
            os.remove(wd.settings_path("Sumlet"))
        # No shortcut or held answer left from the test before.
        wd.portal("Reset")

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

        # Activate from the host opens it too. A host that first hands over an activation
        # token (GNOME's does) has it used for the panel, here through XWayland.
        wd.dbus(wd.item_service(item), "/StatusNotifierItem",
                "org.kde.StatusNotifierItem.ProvideXdgActivationToken", "string:traylets-test-token")
        wd.activate(item)
        panel = wait_for_panel()
        self.assertIn('"traylets-test-token"', wd.run("xprop", "-id", str(panel["x11_window"]), "_NET_STARTUP_ID"))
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

    def exit_through_menu(self, item, proc):
        wd.menu_event(item, "Exit")
        wd.wait_until(lambda: [w for w in message_boxes() if wd.has_keyboard(w)], what="the exit question to take the keyboard")
        wd.key("Return")
        proc.wait(10)

    def test_hot_key_through_the_portal(self):
        # Answered as Plasma 5.27 answers: the shortcut passed with the session is bound
        # by it, and the desktop's shortcut settings do not open at start-up.
        wd.write_settings("Sumlet", {"Hot Key": {"Used": "True", "Code": "123", "Shift": "3"}})
        proc = self.start(SUMLET)
        item = sumlet_item()
        bound = wd.wait_until(lambda: [s for s in wd.bound_shortcuts().values() if s], what="a bound shortcut")
        self.assertEqual(bound, [{"open-panel": "CTRL+ALT+F12"}])
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        self.assertEqual(wd.press_shortcut("CTRL+ALT+F12"), 1)
        wait_for_panel()
        wd.key("Escape")
        wd.wait_until(lambda: not panels(), what="Escape to hide the panel")
        self.assertEqual(wd.settings_opened(), 0)

        # A key confirmed in the dialog is put to the desktop, which may ask the user
        # then; the key still opens the panel.
        self.confirm_dialog(item)
        wd.wait_until(lambda: wd.settings_opened() == 1, what="the desktop to be asked")
        self.assertEqual(message_boxes(), [])
        wd.wait_until(lambda: wd.press_shortcut("CTRL+ALT+F12") == 1, what="the key to be bound again")
        wait_for_panel()

        # Exit releases the key.
        self.exit_through_menu(item, proc)
        self.assertEqual([s for s in wd.bound_shortcuts().values() if s], [])

    def test_desktop_keeps_the_users_key(self):
        # The user gives the tool another key in the desktop's settings: the desktop
        # keeps it under the session's handle token, which must be the same at the next
        # start for the key to follow.
        wd.write_settings("Sumlet", {"Hot Key": {"Used": "True", "Code": "123", "Shift": "3"}})
        proc = self.start(SUMLET)
        item = sumlet_item()
        session = wd.wait_until(lambda: [p for p, s in wd.bound_shortcuts().items() if s], what="a bound shortcut")[0]
        wd.set_user_key(session.rsplit("/", 1)[1], "CTRL+ALT+F11")
        self.exit_through_menu(item, proc)

        self.start(SUMLET)
        sumlet_item()
        wd.wait_until(lambda: [s for s in wd.bound_shortcuts().values() if s], what="a bound shortcut")
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        self.assertEqual(wd.press_shortcut("CTRL+ALT+F11"), 1)
        wait_for_panel()
        self.assertEqual(message_boxes(), [])

    def test_hot_key_not_listed_in_the_answer(self):
        # Plasma lists a key another program holds without a trigger: nothing would fire.
        wd.take_key("CTRL+ALT+F12")
        wd.write_settings("Sumlet", {"Hot Key": {"Used": "True", "Code": "123", "Shift": "3"}})
        before = wd.settings("Sumlet")
        self.start(SUMLET)
        item = sumlet_item()
        self.answer_message_box()
        self.assertEqual(wd.settings("Sumlet"), before)
        self.assertEqual(wd.settings_opened(), 0)

        # A yes that lists no shortcut, to a key chosen in the dialog: the message, and
        # the key is stored as unused.
        wd.set_flavour("documented")
        wd.set_bind_answer("empty")
        self.confirm_dialog(item, tick=True)
        self.answer_message_box()
        self.assertEqual(wd.settings("Sumlet")["Hot Key"], {"Used": "False", "Code": "123", "Shift": "3"})

    def start_with_hot_key(self, used="True"):
        """Sumlet with Ctrl+Alt+F12 stored, once its icon is there and the splash has gone."""
        wd.write_settings("Sumlet", {"Hot Key": {"Used": used, "Code": "123", "Shift": "3"}})
        self.start(SUMLET)
        item = sumlet_item()
        wd.wait_until(lambda: not wd.windows_named("Sumlet"), timeout=5, what="the splash to go")
        return item

    def confirm_dialog(self, item, tick=False):
        """Opens "Hot key...", ticks "Use a hot key" when asked, and presses OK (Enter)."""
        wd.menu_event(item, "Hot key...")
        dialog = wd.wait_until(lambda: wd.windows_named("Hot Key Setup"), what="the dialog")[0]
        left, top = dialog["inside"]
        # The text at the top takes the focus to the dialog; the box is at 240, 960 twips.
        wd.click(left + 40, top + 10)
        if tick:
            wd.click(left + 16 + 6, top + 64 + 8)
        wd.wait_until(lambda: [d for d in wd.windows_named("Hot Key Setup") if wd.has_keyboard(d)],
                      what="the dialog to take the keyboard")
        wd.key("Return")
        wd.wait_until(lambda: not wd.windows_named("Hot Key Setup"), what="the dialog to close")

    def answer_message_box(self):
        wd.wait_until(lambda: [w for w in message_boxes() if wd.has_keyboard(w)], what="the failure message")
        wd.shot("hot-key-refused")
        wd.key("Return")
        wd.wait_until(lambda: not message_boxes(), what="the message to close")

    def test_hot_key_answered_late(self):
        # The desktop asks the user before it binds the key: the tool does not wait for
        # the answer, its icon comes and opens the panel meanwhile.
        wd.set_flavour("documented")
        wd.set_bind_answer("hold")
        item = self.start_with_hot_key()
        wd.wait_until(lambda: wd.held_binds() == 1, what="the bind to be asked for")
        wd.activate(item)
        wait_for_panel()
        wd.key("Escape")
        wd.wait_until(lambda: not panels(), what="Escape to hide the panel")
        self.assertEqual(wd.answer_held(0), 1)
        wd.wait_until(lambda: wd.press_shortcut("CTRL+ALT+F12") == 1, what="the key to be bound")
        wait_for_panel()
        wd.key("Escape")
        wd.wait_until(lambda: not panels(), what="Escape to hide the panel")

        # Confirmed again in the dialog while the answer is held: the panel takes typing.
        self.confirm_dialog(item)
        wd.wait_until(lambda: wd.held_binds() == 1, what="the bind to be asked for")
        wd.activate(item)
        wait_for_panel()
        wd.type_text("2+3")
        wd.key("Return")
        wd.wait_until(lambda: wd.settings("Sumlet").get("Sum List"), what="the sum to be stored")
        wd.key("Escape")
        # Confirmed once more, answered at once; the held answer to the replaced request,
        # a no, then comes too late to matter.
        wd.set_bind_answer("grant")
        self.confirm_dialog(item)
        wd.wait_until(lambda: [s for s in wd.bound_shortcuts().values() if s], what="the new binding")
        self.assertEqual(wd.answer_held(1), 1)
        time.sleep(1)
        self.assertEqual(message_boxes(), [])
        self.assertEqual(wd.settings("Sumlet")["Hot Key"]["Used"], "True")
        # Only the new session is left, and its key works.
        self.assertEqual([s for s in wd.bound_shortcuts().values() if s], [{"open-panel": "CTRL+ALT+F12"}])
        self.assertEqual(wd.press_shortcut("CTRL+ALT+F12"), 1)
        wait_for_panel()

    def test_hot_key_refused_late(self):
        # At start-up: the message, the tool runs on, nothing is stored.
        wd.set_flavour("documented")
        wd.set_bind_answer("hold")
        item = self.start_with_hot_key()
        before = wd.settings("Sumlet")
        wd.wait_until(lambda: wd.held_binds() == 1, what="the bind to be asked for")
        self.assertEqual(wd.answer_held(1), 1)
        self.answer_message_box()
        self.assertEqual(wd.settings("Sumlet"), before)
        self.assertEqual([s for s in wd.bound_shortcuts().values() if s], [])
        wd.activate(item)
        wait_for_panel()
        wd.key("Escape")

        # From the dialog: the message, and the key is stored as not used.
        wd.set_bind_answer("refuse")
        self.confirm_dialog(item, tick=True)
        self.answer_message_box()
        self.assertEqual(wd.settings("Sumlet")["Hot Key"], {"Used": "False", "Code": "123", "Shift": "3"})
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
