"""Opening and closing each tool's panel a thousand times by its tray icon (a left click
opens it, Escape closes it) leaves the tool's resident memory where it was.

The clicks and keys are real X input events, sent straight through the XTest extension
(as xdotool sends them) from this process, so a cycle costs no program starts."""

import ctypes
import os
import time
import unittest

import tools
from tools import desktop

WARM_UP = 50
CYCLES = 1000
ALLOWED_GROWTH_KB = 2048

IS_VIEWABLE = 2
XK_ESCAPE = 0xFF1B


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Input:
    """A connection to the X server that presses buttons and keys and watches windows."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.d = self.x.XOpenDisplay(None)
        assert self.d, "cannot open the display"
        for name, args in {"XFlush": [], "XSync": [ctypes.c_int], "XKeysymToKeycode": [ctypes.c_ulong],
                           "XGetWindowAttributes": [ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)],
                           "XGetInputFocus": [ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)],
                           "XCloseDisplay": []}.items():
            getattr(self.x, name).argtypes = [ctypes.c_void_p] + args
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.escape = self.x.XKeysymToKeycode(self.d, XK_ESCAPE)

    def close(self):
        self.x.XCloseDisplay(self.d)

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.d, 1, 0, 0)
        self.x.XFlush(self.d)

    def key_escape(self):
        self.xtst.XTestFakeKeyEvent(self.d, self.escape, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.d, self.escape, 0, 0)
        self.x.XFlush(self.d)

    def viewable(self, window):
        attributes = XWindowAttributes()
        self.x.XGetWindowAttributes(self.d, window, ctypes.byref(attributes))
        return attributes.map_state == IS_VIEWABLE

    def focus(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x.XGetInputFocus(self.d, ctypes.byref(window), ctypes.byref(revert))
        return window.value


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


class PanelMemoryTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.input = Input()
        self.addCleanup(self.input.close)

    def cycle(self, panel, icon):
        wait = desktop.wait_until
        self.input.click(*tools.icon_point(icon))
        wait(lambda: self.input.viewable(panel), interval=0.002, what="the panel to open")
        wait(lambda: self.input.focus() == panel, interval=0.002, what="the panel to take the focus")
        self.input.key_escape()
        wait(lambda: not self.input.viewable(panel), interval=0.002, what="the panel to close")

    def test_a_thousand_opens_and_closes_keep_memory_level(self):
        for title in tools.TITLES:
            with self.subTest(tool=title):
                proc = self.start(tools.program(title))
                icon = desktop.tray_icon(title, timeout=15)
                panel = tools.open_panel(title, icon)
                tools.close_panel(title, panel)
                for _ in range(WARM_UP):
                    self.cycle(panel, icon)
                before = resident_kb(proc.pid)
                started = time.monotonic()
                for _ in range(CYCLES):
                    self.cycle(panel, icon)
                after = resident_kb(proc.pid)
                print(f"{title}: {before} kB after warm-up, {after} kB after {CYCLES} more"
                      f" ({time.monotonic() - started:.0f} s)", flush=True)
                self.assertLessEqual(after - before, ALLOWED_GROWTH_KB)
                self.assertEqual(tools.message_boxes(title), [])
                proc.kill()
                proc.wait(5)


if __name__ == "__main__":
    unittest.main()
