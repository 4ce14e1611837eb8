"""The system-wide hot key of a real tool: pressed in another program it opens the panel
at the pointer, it survives the lock keys, a second claim is refused with a message,
and Exit or the set-up dialog gives the key back to other programs at once."""

import os
import re
import signal
import tempfile
import time
import unittest

import desktop

TOOL = "Sumlet"
PROGRAM = os.path.join(desktop.BIN, TOOL)
GRAB_PROBE = os.path.join(desktop.TEST_BIN, "grab_probe")
PANEL_SIZE = (202, 75)  # the calculator panel: 3030 x 1125 twips
DIALOG_SIZE = (297, 279)  # 4455 x 4185 twips inside the border

# Ctrl + Alt + K, as the dialog stores it: "Code" 75, "Shift" 3. (Ctrl + Alt with a
# function key switches the virtual terminal under X, so the key never arrives.)
KEY = "ctrl+alt+k"
PROBE_KEY = ("k", "ctrl", "alt")


def write_hot_key(used="True", code=75, shift=3):
    """The settings file as the program's settings store writes it."""
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], f"{TOOL}.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"[Hot Key]\nCode={code}\nShift={shift}\nUsed={used}\n")


def windows(size=None, exclude=None):
    found = []
    for w in desktop.visible_windows(TOOL):
        try:
            geometry = desktop.size(w)
        except Exception:  # the window went while we looked
            continue
        if (size is None or geometry == size) and geometry != exclude:
            found.append(w)
    return found


def panels():
    return windows(PANEL_SIZE)


def message_boxes():
    return windows(exclude=PANEL_SIZE)


def client_geometry(window):
    """Left, top, width and height of the window's inside, on the screen."""
    info = desktop.run("xwininfo", "-id", str(window))
    values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def locks_on():
    """The lock keys whose lights are on."""
    out = desktop.run("xset", "q")
    return {name for name in ("Caps Lock", "Num Lock", "Scroll Lock") if re.search(name + r":\s+on", out)}


def probe_can_grab(*key):
    return desktop.run(GRAB_PROBE, *(key or PROBE_KEY)).strip() == "grabbed"


class HotKeyTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        # Every test starts from no settings at all, whatever the one before stored.
        if os.path.exists(desktop.settings_path(TOOL)):
            os.remove(desktop.settings_path(TOOL))

    def start_tool(self, env=None):
        proc = self.start(PROGRAM, env=env)
        desktop.tray_icon(TOOL)
        # The start-up windows (splash) go before the test presses anything.
        desktop.wait_until(lambda: not windows(), timeout=8, what="the start-up windows to go")
        return proc

    def other_program(self):
        """Another program with the keyboard focus."""
        before = set(desktop.visible_windows("xmessage"))
        self.start("xmessage", "-geometry", "300x100+40+40", "another program")
        # The new one: an earlier one may still be open, and the new one takes the focus
        # when it comes up.
        other = desktop.wait_until(lambda: [w for w in desktop.visible_windows("xmessage") if w not in before],
                                   what="xmessage")[0]
        desktop.xdotool("windowactivate", "--sync", other)
        desktop.wait_until(lambda: desktop.active_window() == other, what="the other program to be active")
        return other

    def press_at(self, x, y, key=KEY):
        desktop.xdotool("mousemove", "--sync", x, y)
        desktop.xdotool("key", key)

    def answer_box(self):
        box = desktop.wait_until(message_boxes, what="a message box")[0]
        desktop.xdotool("windowactivate", "--sync", box)
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: box not in message_boxes(), what="the message box to close")

    def test_key_opens_the_panel_at_the_pointer_also_with_both_locks_on(self):
        write_hot_key()
        proc = self.start_tool()
        self.assertFalse(probe_can_grab())
        other = self.other_program()

        self.press_at(300, 200)
        panel = desktop.wait_until(panels, what="the panel")[0]
        self.assertEqual(desktop.geometry(panel)[:2], (300, 200))
        # The panel really becomes the active window, for all the window manager's
        # focus-stealing prevention.
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")

        # Pressed again while the panel shows: nothing changes.
        self.press_at(600, 500)
        time.sleep(0.5)
        self.assertEqual(panels(), [panel])
        self.assertEqual(desktop.geometry(panel)[:2], (300, 200))
        self.assertEqual(desktop.active_window(), panel)

        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")

        # With Num Lock and Caps Lock both on, from the other program again.
        desktop.xdotool("windowactivate", "--sync", other)
        desktop.xdotool("key", "Num_Lock", "Caps_Lock")
        try:
            self.assertEqual(locks_on(), {"Caps Lock", "Num Lock"})
            self.press_at(500, 400)
            panel = desktop.wait_until(panels, what="the panel with both locks on")[0]
            self.assertEqual(desktop.geometry(panel)[:2], (500, 400))
            desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        finally:
            desktop.xdotool("key", "Num_Lock", "Caps_Lock")
        self.assertIsNone(proc.poll())

    def test_key_follows_a_new_keyboard_mapping(self):
        write_hot_key()
        self.start_tool()
        # The letter k moves to another key; x takes its old place.
        old_k = int(desktop.run("sh", "-c", "xmodmap -pke | awk '$4 == \"k\" {print $2}'").split()[0])
        old_x = int(desktop.run("sh", "-c", "xmodmap -pke | awk '$4 == \"x\" {print $2}'").split()[0])
        try:
            desktop.run("xmodmap", "-e", f"keycode {old_k} = x X", "-e", f"keycode {old_x} = k K")
            # The old key is given back, the new one taken.
            desktop.wait_until(lambda: probe_can_grab("x", "ctrl", "alt"), what="the old key to be released")
            self.assertFalse(probe_can_grab())
            self.other_program()
            self.press_at(250, 250)
            panel = desktop.wait_until(panels, what="the panel from the moved key")[0]
            self.assertEqual(desktop.geometry(panel)[:2], (250, 250))
        finally:
            desktop.run("xmodmap", "-e", f"keycode {old_k} = k K", "-e", f"keycode {old_x} = x X")

    def test_second_claim_is_refused_with_a_message_and_the_tool_runs_on(self):
        write_hot_key()
        first = self.start_tool()
        # A second copy of the tool in a session of its own, configured with the same key.
        with tempfile.TemporaryDirectory(dir=os.environ["XDG_RUNTIME_DIR"]) as runtime:
            os.chmod(runtime, 0o700)
            second = self.start(PROGRAM, env={"XDG_RUNTIME_DIR": runtime})
            box = desktop.wait_until(message_boxes, what="the failure message")[0]
            self.assertEqual(desktop.xdotool("getwindowname", box).strip(), TOOL)
            desktop.screenshot(os.path.join(tempfile.gettempdir(), "hotkey-refused.png"))
            self.answer_box()
            # It runs on: its icon comes and it stays up.
            desktop.wait_until(lambda: [n for n, *_ in desktop.tray_icons()].count(TOOL) == 2,
                               what="the second tool's icon")
            self.assertIsNone(second.poll())

            # The key still belongs to the first tool and opens exactly one panel.
            desktop.wait_until(lambda: not windows(), timeout=8, what="the start-up windows to go")
            self.other_program()
            self.press_at(200, 300)
            desktop.wait_until(panels, what="the first tool's panel")
            time.sleep(0.5)
            self.assertEqual(len(panels()), 1)
            self.assertIsNone(first.poll())
            second.kill()
            second.wait(5)

    def test_exit_gives_the_key_back(self):
        write_hot_key()
        proc = self.start_tool()
        self.assertFalse(probe_can_grab())
        x, y = desktop.tray_icon(TOOL)
        desktop.choose_from_menu(x, y, "Up", "Return")  # the last item of the tray menu: Exit
        self.answer_box()
        self.assertEqual(proc.wait(5), 0)
        self.assertTrue(probe_can_grab())

    def test_dialog_confirmed_unticked_releases_the_key_at_once(self):
        write_hot_key()
        proc = self.start_tool()
        self.assertFalse(probe_can_grab())
        x, y = desktop.tray_icon(TOOL)
        # Up from Exit, past "Hide automatically", to "Hot key...".
        desktop.choose_from_menu(x, y, "Up", "Up", "Up", "Return")
        dialog = desktop.wait_until(lambda: desktop.visible_windows("Hot Key Setup"), what="the dialog")[0]
        # Centred on the 1280 x 1024 screen, border included.
        desktop.wait_centred(dialog, within=1)
        desktop.screenshot(os.path.join(tempfile.gettempdir(), "hotkey-dialog.png"))
        left, top, width, height = client_geometry(dialog)
        self.assertEqual((width, height), DIALOG_SIZE)

        # A second "Hot key..." brings the open dialog forward instead of a second one.
        desktop.choose_from_menu(x, y, "Up", "Up", "Up", "Return")
        time.sleep(0.5)
        self.assertEqual(desktop.visible_windows("Hot Key Setup"), [dialog])

        # Untick "Use a hot key for Sumlet" (240, 960 twips) and press OK (960, 3720).
        desktop.click(left + 16 + 6, top + 64 + 8)
        desktop.click(left + 64 + 40, top + 248 + 12)
        desktop.wait_until(lambda: not desktop.visible_windows("Hot Key Setup"), what="the dialog to close")
        self.assertTrue(probe_can_grab())
        stored = desktop.settings(TOOL)["Hot Key"]
        self.assertEqual(dict(stored), {"Used": "False", "Code": "75", "Shift": "3"})

        # Pressing the combination now opens nothing.
        self.press_at(300, 300)
        time.sleep(0.5)
        self.assertEqual(panels(), [])
        self.assertIsNone(proc.poll())

    # The dialog's controls, in pixels inside the dialog at 15 twips to the pixel.
    def open_dialog(self, x, y):
        """Picks "Hot key..." from the menu at (x, y): the tray icon's or the panel's."""
        desktop.choose_from_menu(x, y, "Up", "Up", "Up", "Return")
        dialog = desktop.wait_until(lambda: desktop.visible_windows("Hot Key Setup"), what="the dialog")[0]
        desktop.xdotool("windowactivate", "--sync", dialog)
        return dialog

    def dialog_origin(self, dialog):
        """The dialog's inside top-left, once the dialog has stopped moving (it centres
        itself again when the window manager has framed it)."""
        last = [None]

        def settled():
            now = client_geometry(dialog)[:2]
            same = now == last[0]
            last[0] = now
            time.sleep(0.1)
            return now if same else None
        return desktop.wait_until(settled, what="the dialog to settle")

    def choose_in_dialog(self, dialog, key_name, modifiers, wait_closed=True):
        """Ticks "Use a hot key", picks the key by typing its name into the list and sets
        the modifier boxes by clicking them, then presses OK."""
        left, top = self.dialog_origin(dialog)
        wanted = ["alt", "ctrl", "shift", "super"]
        # "Use a hot key for Sumlet" is unticked on a first start.
        desktop.click(left + 16 + 6, top + 64 + 8)
        # The key list (240, 360 inside the frame at 120, 1440): click it, then type.
        desktop.click(left + 24 + 40, top + 120 + 8)
        desktop.xdotool("type", "--delay", "30", key_name)
        for i, name in enumerate(wanted):
            if name in modifiers:
                # chkModifier(i) at 2280, 360 + 360 i inside the frame.
                desktop.click(left + 160 + 6, top + 120 + 24 * i + 8)
        desktop.xdotool("key", "Return")
        if wait_closed:
            desktop.wait_until(lambda: dialog not in desktop.visible_windows("Hot Key Setup"),
                               what="the dialog to close")

    def test_key_and_modifiers_chosen_with_the_dialogs_controls(self):
        proc = self.start_tool()
        self.assertTrue(probe_can_grab("j", "ctrl", "shift"))
        dialog = self.open_dialog(*desktop.tray_icon(TOOL))
        self.choose_in_dialog(dialog, "Letter J", ["ctrl", "shift"])
        self.assertEqual(desktop.settings(TOOL)["Hot Key"], {"Used": "True", "Code": "74", "Shift": "6"})
        self.assertFalse(probe_can_grab("j", "ctrl", "shift"))
        self.other_program()
        self.press_at(320, 240, "ctrl+shift+j")
        panel = desktop.wait_until(panels, what="the panel from the chosen key")[0]
        self.assertEqual(desktop.geometry(panel)[:2], (320, 240))
        self.assertIsNone(proc.poll())

    def test_key_changed_while_the_panel_shows(self):
        write_hot_key()
        proc = self.start_tool()
        self.other_program()
        self.press_at(300, 200)
        panel = desktop.wait_until(panels, what="the panel")[0]
        # The panel's menu, from a right click on its title line.
        dialog = self.open_dialog(300 + 100, 200 + 10)
        # The dialog keeps the key as it is (ticked, Letter K, Ctrl and Alt): untick Alt,
        # tick Shift, choose Letter L.
        left, top = self.dialog_origin(dialog)
        desktop.click(left + 24 + 40, top + 120 + 8)
        desktop.xdotool("type", "--delay", "30", "Letter L")
        desktop.click(left + 160 + 6, top + 120 + 8)
        desktop.click(left + 160 + 6, top + 120 + 48 + 8)
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: not desktop.visible_windows("Hot Key Setup"), what="the dialog to close")
        self.assertEqual(desktop.settings(TOOL)["Hot Key"], {"Used": "True", "Code": "76", "Shift": "6"})
        # The old key is free at once, the new one held; the panel is still there.
        self.assertTrue(probe_can_grab())
        self.assertFalse(probe_can_grab("l", "ctrl", "shift"))
        self.assertEqual(panels(), [panel])
        desktop.xdotool("windowactivate", "--sync", panel)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")
        self.other_program()
        self.press_at(400, 300, "ctrl+shift+l")
        panel = desktop.wait_until(panels, what="the panel from the new key")[0]
        self.assertEqual(desktop.geometry(panel)[:2], (400, 300))
        self.assertIsNone(proc.poll())

    def test_unpressable_key_is_reported_and_stored_unused(self):
        # Execute: a key name the virtual desktop's keyboard has no key for.
        self.assertNotIn(" Execute", desktop.run("xmodmap", "-pke"))
        proc = self.start_tool()
        dialog = self.open_dialog(*desktop.tray_icon(TOOL))
        self.choose_in_dialog(dialog, "Execute", ["ctrl"], wait_closed=False)
        # The message comes while OK is being handled; the dialog closes after it.
        box = desktop.wait_until(message_boxes, what="the failure message")[0]
        desktop.screenshot(os.path.join(tempfile.gettempdir(), "hotkey-unpressable.png"))
        self.assertEqual(desktop.xdotool("getwindowname", box).strip(), TOOL)
        self.answer_box()
        desktop.wait_until(lambda: dialog not in desktop.visible_windows("Hot Key Setup"), what="the dialog to close")
        self.assertEqual(desktop.settings(TOOL)["Hot Key"], {"Used": "False", "Code": "43", "Shift": "2"})
        self.assertIsNone(proc.poll())

    def test_keypad_keys_fire_the_names_they_produce(self):
        # Home with Ctrl: the keypad's 7 is Home while Num Lock is off, 7 while it is on.
        write_hot_key(code=36, shift=2)
        self.start_tool()
        other = self.other_program()
        self.press_at(300, 200, "ctrl+KP_Home")
        panel = desktop.wait_until(panels, what="the panel from keypad Home")[0]
        desktop.xdotool("windowactivate", "--sync", panel)
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")

        desktop.xdotool("windowactivate", "--sync", other)
        desktop.xdotool("key", "Num_Lock")
        try:
            self.press_at(300, 200, "ctrl+KP_Home")  # keypad 7 with Num Lock on
            time.sleep(0.5)
            self.assertEqual(panels(), [])
            self.press_at(300, 200, "ctrl+Home")  # the grey Home works either way
            desktop.wait_until(panels, what="the panel from Home with Num Lock on")
        finally:
            desktop.xdotool("windowactivate", "--sync", other)
            desktop.xdotool("key", "Num_Lock")


class HotKeyDuringStartUpTest(desktop.DesktopTestCase):
    """The stored key pressed while the tool is still starting: before its icon, after
    it, before and after its panel is built. The tool is held still for each press, as a
    busy machine would hold it, and the pointer moves on before it gets to the press:
    the panel opens where the pointer was when the key went down."""

    # Ctrl+F12 as the dialog stores it
    STORED_KEY = "[Hot Key]\nUsed=True\nCode=123\nShift=2\n"

    def press_while_held(self, proc, at, away):
        """The key pressed at one place while the tool is stopped, the pointer moved away,
        then the tool let go on."""
        os.kill(proc.pid, signal.SIGSTOP)
        try:
            desktop.xdotool("mousemove", "--sync", *at, "key", "ctrl+F12", "mousemove", "--sync", *away)
        finally:
            os.kill(proc.pid, signal.SIGCONT)

    def check_start_ups(self, scale, panel_size):
        at, away = (300 * scale, 200 * scale), (1250, 1010)
        # Seconds from the start to the first press; presses made before the key is held
        # reach the desktop instead, so the first that counts comes as soon as it can.
        for delay in (0, 0.05, 0.1, 0.2, 0.4, 0.8, 1.5):
            with self.subTest(delay=delay, scale=scale):
                with open(desktop.settings_path("Datelet"), "w", encoding="utf-8") as f:
                    f.write(self.STORED_KEY)
                desktop.move_pointer(*away)
                proc = self.start(os.path.join(desktop.BIN, "Datelet"), env={"QT_SCALE_FACTOR": str(scale)})
                time.sleep(delay)

                def panels():
                    return [w for w in desktop.visible_windows("Datelet") if desktop.size(w) == panel_size]
                try:
                    deadline = time.monotonic() + 15
                    while not panels():
                        self.assertLess(time.monotonic(), deadline, "the key never opened the panel")
                        self.press_while_held(proc, at, away)
                        time.sleep(0.05)
                    self.assertEqual(desktop.geometry(panels()[0])[:2], at)
                finally:
                    proc.kill()
                    proc.wait(5)
                    desktop.wait_until(lambda: not desktop.visible_windows("Datelet"), what="Datelet's windows to go")

    def test_key_at_each_moment_of_start_up_opens_the_panel_where_it_was_pressed(self):
        self.check_start_ups(1, (257, 160))

    def test_on_a_scaled_screen_too(self):
        self.check_start_ups(2, (514, 320))


if __name__ == "__main__":
    unittest.main()
