"""Sumlet's StatusNotifier item on a real panel: the icon drawn in the panel's tray, a
left click opens the panel, a right click the host's menu, the item comes back after the
panel restarts, Activate opens the panel; on GNOME, a click on the empty desktop hides
it. Run by scripts/with-real-desktop.sh with one of xfce, lxqt, plasma-x11 (clicks with
xdotool, screenshots of the X screen), plasma-wayland and gnome (no screen the tests can
read there: the host's calls are made over D-Bus, and on GNOME real clicks come through
mutter's remote-desktop interface)."""

import os
import signal
import subprocess
import time
import unittest

import real_desktop as rd

SUMLET = os.path.join(rd.BIN, "Sumlet")
PANEL_SIZE = (202, 75)
X11_HOST = rd.KIND in ("xfce", "lxqt", "plasma-x11")


def panels():
    return [w for w in rd.x11_windows("Sumlet") if w[3:] == PANEL_SIZE]


def visible_windows():
    return set(rd.run("xdotool", "search", "--onlyvisible", "--name", "", check=False).split())


def icon_in_tray():
    """The centre of Sumlet's icon as the panel draws it at the bottom of the screen,
    once two looks a moment apart agree."""
    def look():
        first = rd.navy_blob(rd.shot("tray"), 960, 1024)
        if not first:
            return None
        time.sleep(0.3)
        return first if rd.navy_blob(rd.shot("tray"), 960, 1024) == first else None
    return rd.wait_until(look, timeout=15, interval=0.3, what="Sumlet's icon drawn in the panel's tray")


def active_window():
    return rd.run("xdotool", "getactivewindow", check=False).strip()


def escape_hides(panel, activate=False):
    """Escape, once the panel has the keyboard, hides it. The test waits for the panel to
    be the active window before it presses the key: under load that comes late, and
    xdotool's own --sync gives up at once on a desktop that has had no active window yet,
    so the key went nowhere. On X11 hosts the tool's own activation is waited for. Where
    the desktop need not honour it (activate: KWin may refuse an activation that no input
    led to, and a host's token made up by the test is honoured by none), the test
    activates the panel as a pager would, again until it is active. GNOME's shell does
    not report that activation in _NET_ACTIVE_WINDOW: there the key follows it."""
    if rd.KIND == "gnome":
        rd.run("xdotool", "windowactivate", "--sync", str(panel[0]), "key", "Escape", check=False)
    else:
        def active():
            if activate:
                rd.run("xdotool", "windowactivate", str(panel[0]), check=False)
            return active_window() == str(panel[0])
        rd.wait_until(active, timeout=20, interval=0.5, what="the panel to become the active window")
        rd.run("xdotool", "key", "Escape")
    rd.wait_until(lambda: not panels(), what="Escape to hide the panel")


class TrayHostTest(rd.DesktopTestCase):
    def restart_host(self, pid):
        os.kill(int(os.environ["HOST_PID"]), signal.SIGTERM)
        rd.wait_until(lambda: not rd.item_registered(pid) or rd.KIND.startswith("plasma"), what="the host to go")
        time.sleep(1)
        host = subprocess.Popen(os.environ["HOST_COMMAND"].split(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.processes.append(host)
        os.environ["HOST_PID"] = str(host.pid)
        rd.wait_until(lambda: rd.item_registered(pid), timeout=30, what="the item registered with the new host")

    def test_icon_click_menu_and_host_restart(self):
        rd.write_settings("Sumlet", {"General": {}})
        proc = self.start(SUMLET)
        pid = proc.pid
        rd.wait_until(lambda: rd.item_registered(pid), timeout=20, what="Sumlet's item registered with the host")
        rd.wait_until(lambda: not rd.x11_windows("Sumlet"), timeout=10, what="the splash to go")

        if X11_HOST:
            # Clicks on the icon the panel drew.
            x, y = icon_in_tray()
            rd.run("xdotool", "mousemove", str(x), str(y), "click", "1")
            panel = rd.wait_until(panels, what="a left click on the icon to open the panel")[0]
            self.assertTrue(rd.left_out_of_taskbars(panel[0]))
            escape_hides(panel)
            before = visible_windows()
            rd.run("xdotool", "mousemove", str(x), str(y), "click", "3")
            menu = rd.wait_until(lambda: [w for w in visible_windows() - before if
                                          min(rd.geometry(w)[2:] or [0]) > 50],
                                 what="a right click to show the host's menu")
            rd.shot(f"{rd.KIND}-menu")
            self.assertTrue(menu)
            rd.run("xdotool", "key", "Escape")
            self.assertEqual(panels(), [])
        else:
            # GNOME's host hands over a token for the window a click brings up first.
            rd.dbus(rd.item_service(pid), "/StatusNotifierItem", "org.kde.StatusNotifierItem.ProvideXdgActivationToken",
                    "string:test-token")
            rd.activate(pid, x=600, y=500)
            panel = rd.wait_until(panels, what="Activate to open the panel")[0]
            self.assertTrue(rd.left_out_of_taskbars(panel[0]))
            self.assertIn('"test-token"', rd.run("xprop", "-id", str(panel[0]), "_NET_STARTUP_ID"))
            escape_hides(panel, activate=True)

        if "HOST_COMMAND" in os.environ:
            self.restart_host(pid)
            if X11_HOST:
                icon_in_tray()
        rd.activate(pid, x=600, y=500)
        panel = rd.wait_until(panels, what="Activate after the restart to open the panel")[0]
        self.assertEqual(panel[1:3], (600, 500))
        self.assertIsNone(proc.poll())

    @unittest.skipUnless(rd.KIND == "gnome", "GNOME's shell keeps the focus on a click on the empty desktop")
    def test_click_on_the_empty_desktop_hides_the_panel(self):
        rd.write_settings("Sumlet", {"General": {}})
        proc = self.start(SUMLET)
        rd.wait_until(lambda: rd.item_registered(proc.pid), timeout=20, what="Sumlet's item registered with the host")
        rd.wait_until(lambda: not rd.x11_windows("Sumlet"), timeout=10, what="the splash to go")
        pointer = rd.MutterPointer()
        self.addCleanup(pointer.close)
        # Twice: the second showing of the panel gets the same behaviour.
        for attempt in range(2):
            with self.subTest(attempt=attempt):
                rd.activate(proc.pid, x=600, y=500)
                panel = rd.wait_until(panels, what="Activate to open the panel")[0]
                # The user clicks into the panel, which takes the focus (the first click
                # of a new remote-desktop session may not arrive: again until it does),
                # then on the empty desktop beside it.
                def click_into_panel():
                    pointer.click(650, 530)
                    time.sleep(0.3)
                    return active_window() == str(panel[0])
                rd.wait_until(click_into_panel, interval=0.5, what="a click into the panel to activate it")
                pointer.click(1000, 300)
                rd.wait_until(lambda: not panels(), what="the click on the empty desktop to hide the panel")
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
