"""Each tool started where there is no display at all, or where DISPLAY names one that
cannot be opened, says so in one line and ends with status 1, instead of Qt's abort
about platform plugins."""

import os
import subprocess
import unittest

BIN = os.environ["TRAYLETS_BIN"]
TOOLS = ("Sumlet", "Glyphlet", "Datelet")


def unused_display():
    """A display name no X server answers on here."""
    number = 87
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


class NoDisplayTest(unittest.TestCase):
    def run_without_display(self, tool, **extra):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(extra)
        return subprocess.run([os.path.join(BIN, tool)], env=env, capture_output=True, text=True, timeout=20)

    def test_each_tool_says_there_is_no_display(self):
        for tool in TOOLS:
            for extra in ({}, {"QT_QPA_PLATFORM": "xcb"}):
                with self.subTest(tool=tool, **extra):
                    result = self.run_without_display(tool, **extra)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, f"{tool}: no graphical display found (DISPLAY is not set); "
                                                    "start it from a desktop session\n")
                    self.assertEqual(result.stdout, "")

    def test_each_tool_says_its_display_cannot_be_opened(self):
        display = unused_display()
        # X11 by default, asked for by name, and as the X11 under a Wayland session.
        for tool in TOOLS:
            for extra in ({}, {"QT_QPA_PLATFORM": "xcb"}, {"WAYLAND_DISPLAY": "wayland-0"}):
                with self.subTest(tool=tool, **extra):
                    result = self.run_without_display(tool, DISPLAY=display, **extra)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, f"{tool}: cannot open the graphical display {display}; "
                                                    "start it from a desktop session\n")
                    self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
