"""The virtual desktop docks a real tray icon and a real click reaches it."""

import os
import unittest

import desktop


class HarnessTest(desktop.DesktopTestCase):
    def test_click_on_a_tray_icon_activates_it(self):
        probe = self.start(os.path.join(desktop.TEST_BIN, "tray_probe"))
        x, y = desktop.tray_icon("tray_probe")
        desktop.click(x, y)
        line = probe.stdout.readline().strip()
        # 3 is a single click (trigger)
        self.assertEqual(line, "activated 3")


if __name__ == "__main__":
    unittest.main()
