"""Each tool started where there is no display at all says so in one line and ends
with status 1, instead of Qt's abort about platform plugins."""

import os
import subprocess
import unittest

BIN = os.environ["TRAYLETS_BIN"]


class NoDisplayTest(unittest.TestCase):
    def run_without_display(self, tool, **extra):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(extra)
        return subprocess.run([os.path.join(BIN, tool)], env=env, capture_output=True, text=True, timeout=20)

    def test_each_tool_says_there_is_no_display(self):
        for tool in ("Sumlet", "Glyphlet", "Datelet"):
            for extra in ({}, {"QT_QPA_PLATFORM": "xcb"}):
                with self.subTest(tool=tool, **extra):
                    result = self.run_without_display(tool, **extra)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, f"{tool}: no graphical display found (DISPLAY is not set); "
                                                    "start it from a desktop session\n")
                    self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
