"""Sumlet's hot key through Plasma 5.27's real global-shortcuts portal: kwin_wayland
with kglobalaccel inside it, xdg-desktop-portal and its KDE backend; keys pressed through
KWin's fake input. Run by scripts/with-real-desktop.sh plasma-portal.

This portal never refuses a shortcut passed with the session and never answers without
it (a key another program holds is still listed with its trigger): the failure paths are
tested against the stand-in that answers as it does (tests/wayland)."""

import os
import time
import unittest

import real_desktop as rd
import accessibility  # noqa: E402 (found through the path real_desktop sets)

PANEL_SIZE = (202, 75)
SPLASH_SIZE = (306, 194)
# evdev key codes
CTRL, ALT, KEY_A, KEY_S = 29, 56, 30, 31
# Qt's code of Ctrl+Alt+S, as kglobalaccel stores keys
QT_CTRL_ALT_S = 0x04000000 | 0x08000000 | 0x53


def panels():
    return [w for w in rd.x11_windows("Sumlet") if w[3:] == PANEL_SIZE]


def messages(title):
    """The tool's windows other than its panel and splash: its message boxes."""
    return [w for w in rd.x11_windows(title) if w[3:] not in (PANEL_SIZE, SPLASH_SIZE)]


def group_active(title):
    """Whether kglobalaccel holds the tool's shortcut group (named after the session's
    handle token) for a running program."""
    out = rd.dbus("org.kde.kglobalaccel", f"/component/traylets_{title}", "org.kde.kglobalaccel.Component.isActive",
                  check=False)
    return "boolean true" in out


def settings_window_processes():
    """System Settings and its launcher, started in this session (the portal opens them
    to ask the user about a key)."""
    return rd.processes_of_this_session("systemsettings")


def shortcuts_page_open(component):
    """Whether System Settings (or kcmshell5, which shows the same page) runs in this
    session on the Shortcuts page of that component: its own program with the page
    kcm_keys and the component as the page's argument, not merely some command line
    that names it."""
    for cmdline in rd.processes_of_this_session("kcm_keys"):
        args = cmdline.split()
        if os.path.basename(args[0]) not in ("systemsettings", "systemsettings5", "kcmshell5"):
            continue
        if "kcm_keys" in args and "--args" in args and args.index("--args") + 1 < len(args) \
                and args[args.index("--args") + 1] == component:
            return True
    return False


def hot_key_setting():
    key = rd.settings("Sumlet").get("Hot Key", {})
    return key.get("Used"), key.get("Code"), key.get("Shift")


def message_texts(title):
    """The texts of the tool's open message boxes (alerts), as a screen reader reads them
    (the tool runs with its accessibility bridge on)."""
    app = accessibility.application(title)
    boxes = accessibility.find_all(app, lambda a: accessibility.role(a) in ("alert", "dialog"), skip_cells=True)
    return [label.name for box in boxes
            for label in accessibility.find_all(box, lambda a: accessibility.role(a) == "label" and a.name)]


class PlasmaPortalTest(rd.DesktopTestCase):
    def setUp(self):
        super().setUp()
        # The portal starts on demand; without its global shortcuts nothing here can work.
        version = rd.dbus("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                          "org.freedesktop.DBus.Properties.Get", "string:org.freedesktop.portal.GlobalShortcuts",
                          "string:version", check=False)
        self.assertIn("uint32", version, "the desktop portal answers without global shortcuts")
        self.input = rd.FakeInput()
        self.addCleanup(self.input.close)

    def start_tool(self, title, code, shift):
        rd.write_settings(title, {"Hot Key": {"Used": "True", "Code": str(code), "Shift": str(shift)}})
        proc = self.start(os.path.join(rd.BIN, title), env=accessibility.ENV)
        rd.wait_until(lambda: rd.bus_has(rd.item_service(proc.pid)), what=f"{title}'s item on the bus")
        return proc

    def exit_sumlet(self, proc):
        """Exit, picked from the menu the tool exports for the tray, and Yes."""
        rd.menu_event(proc.pid, "Exit")
        question = rd.wait_until(lambda: messages("Sumlet"), what="the exit question")[0]
        rd.run("xdotool", "windowactivate", "--sync", str(question[0]), "key", "Return")
        proc.wait(10)

    def test_stored_key_opens_the_panel_exit_releases_it_and_the_users_key_stays(self):
        proc = self.start_tool("Sumlet", 65, 3)  # Ctrl+Alt+A
        rd.wait_until(lambda: group_active("Sumlet"), timeout=15, what="the portal to bind the key in kglobalaccel")
        rd.wait_until(lambda: not rd.x11_windows("Sumlet"), timeout=10, what="the splash to go")
        # A real key press reaches kglobalaccel, the portal's Activated opens the panel.
        self.input.keys(CTRL, ALT, KEY_A)
        panel = rd.wait_until(panels, what="the panel to open on Ctrl+Alt+A")[0]
        rd.shot("plasma-portal-panel")
        # The open panel asks to be left out of task bars and pagers.
        self.assertTrue(rd.left_out_of_taskbars(panel[0]))
        # The key was bound without asking the user: no settings window opened at start.
        self.assertEqual(settings_window_processes(), [])
        self.assertEqual(messages("Sumlet"), [])

        self.exit_sumlet(proc)
        rd.wait_until(lambda: not group_active("Sumlet"), what="Exit to release the key")

        # The user gives the tool Ctrl+Alt+S in the desktop's shortcut settings: the next
        # start, whose session has the same handle token, gets that key, and the tool
        # stores the key the desktop reports.
        rd.dbus("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel.setForeignShortcut",
                "array:string:traylets_Sumlet,open-panel,traylets_Sumlet,Open Sumlet", f"array:int32:{QT_CTRL_ALT_S}")
        proc = self.start_tool("Sumlet", 65, 3)
        rd.wait_until(lambda: group_active("Sumlet"), timeout=15, what="the key bound again")
        rd.wait_until(lambda: hot_key_setting() == ("True", "83", "3"), what="the desktop's Ctrl+Alt+S stored")
        rd.wait_until(lambda: not rd.x11_windows("Sumlet"), timeout=10, what="the splash to go")
        self.input.keys(CTRL, ALT, KEY_S)
        rd.wait_until(panels, what="the panel to open on the user's Ctrl+Alt+S")
        self.assertEqual(settings_window_processes(), [])
        self.assertEqual(messages("Sumlet"), [])
        rd.run("xdotool", "key", "Escape")

        # The user chooses Ctrl+Alt+A in the hot-key dialog: the choice is put to the
        # desktop, which opens its shortcut settings on the tool's own shortcuts and keeps
        # Ctrl+Alt+S. The tool stores and shows that key and says so in words.
        rd.menu_event(proc.pid, "Hot key...")
        dialog = rd.wait_until(lambda: rd.x11_windows("Hot Key Setup"), what="the hot-key dialog")[0]
        # From the check box into the key list, where typing a name selects its entry.
        rd.run("xdotool", "windowactivate", "--sync", str(dialog[0]), "key", "Tab")
        rd.run("xdotool", "type", "--delay", "40", "Letter A")
        rd.run("xdotool", "key", "Return")
        rd.wait_until(lambda: shortcuts_page_open("traylets_Sumlet"), timeout=20,
                      what="System Settings on the Shortcuts page of traylets_Sumlet")
        message = rd.wait_until(lambda: messages("Sumlet"), timeout=15, what="the message about the key Plasma keeps")[0]
        self.assertIn("Plasma keeps Ctrl+Alt+S for Sumlet; change it in System Settings, which is now open.",
                      message_texts("Sumlet"))
        self.assertEqual(hot_key_setting(), ("True", "83", "3"))
        rd.run("xdotool", "windowactivate", "--sync", str(message[0]), "key", "Return")
        rd.wait_until(lambda: not messages("Sumlet"), what="the message to close")
        rd.wait_until(lambda: not panels(), what="the panel to hide")
        self.input.keys(CTRL, ALT, KEY_S)
        rd.wait_until(panels, what="the panel to open on Ctrl+Alt+S after the dialog")
        self.assertEqual(hot_key_setting(), ("True", "83", "3"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
