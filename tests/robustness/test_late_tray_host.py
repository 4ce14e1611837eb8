"""Tools started before any tray host runs dock their icons once one starts.
Runs on a desktop started without a tray host (DESKTOP_NO_TRAY=1)."""

import subprocess
import time
import unittest

import tools
from tools import desktop

# The tray host exactly as scripts/with-desktop.sh starts it.
TRAYER = ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
          "--SetDockType", "true", "--SetPartialStrut", "true", "--expand", "true", "--transparent", "false",
          "--tint", "0xdddddd"]


class LateTrayHostTest(desktop.DesktopTestCase):
    def test_icons_dock_when_the_host_starts_later(self):
        self.assertEqual(desktop.xdotool("search", "--classname", "trayer", check=False).strip(), "",
                         "a tray host runs already")
        procs = {title: self.start(tools.program(title)) for title in tools.TITLES}
        # Let every tool finish starting up and find no tray host.
        time.sleep(2)
        for title, proc in procs.items():
            self.assertIsNone(proc.poll(), f"{title} ended without a tray host")
        self.assertEqual(desktop.tray_icons(), [])

        trayer = subprocess.Popen(TRAYER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (trayer.kill(), trayer.wait(5)))
        for title in tools.TITLES:
            with self.subTest(tool=title):
                icon = desktop.tray_icon(title, timeout=15)
                panel = tools.open_panel(title, icon)
                tools.close_panel(title, panel)


if __name__ == "__main__":
    unittest.main()
