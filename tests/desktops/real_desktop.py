"""Helpers for driving the real programs on a real desktop that
scripts/with-real-desktop.sh provides: the StatusNotifier item, X11 windows (Xvfb or
XWayland), kglobalaccel, KWin's fake input, screenshots of the panel's tray."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import BIN, DesktopTestCase, run, settings, wait_until, write_settings  # noqa: E402,F401

KIND = os.environ.get("DESKTOP_KIND", "")
LOGS = os.environ.get("DESKTOP_LOGS", "")
WATCHER = "org.kde.StatusNotifierWatcher"
SKIPPED = 77


def dbus(dest, path, method, *args, check=True):
    return run("dbus-send", "--session", "--print-reply", f"--dest={dest}", path, method, *args, check=check)


def bus_has(name):
    return "boolean true" in dbus("org.freedesktop.DBus", "/", "org.freedesktop.DBus.NameHasOwner", f"string:{name}")


def item_service(pid):
    """The bus name of the tool's StatusNotifier item."""
    return f"org.kde.StatusNotifierItem-{pid}-1"


def registered_items():
    out = dbus(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
               f"string:{WATCHER}", "string:RegisteredStatusNotifierItems", check=False)
    return re.findall(r'string "([^"]+)"', out)


def item_registered(pid):
    return any(i.startswith(item_service(pid)) for i in registered_items())


def activate(pid, method="Activate", x=0, y=0):
    dbus(item_service(pid), "/StatusNotifierItem", f"org.kde.StatusNotifierItem.{method}", f"int32:{x}", f"int32:{y}")


def menu_event(pid, label):
    """Clicks the entry with that label in the item's exported menu, as a host does."""
    service = item_service(pid)
    out = dbus(service, "/MenuBar", "com.canonical.dbusmenu.GetLayout", "int32:0", "int32:-1", "array:string:")
    ids = re.findall(r'int32 (\d+)\s+array \[\s+(?:dict entry\(\s+string "[^"]+"\s+variant\s+\S+ \S+\s+\)\s+)*?'
                     r'dict entry\(\s+string "label"\s+variant\s+string "' + re.escape(label) + '"', out)
    if not ids:
        raise AssertionError(f"no entry {label} in the menu")
    dbus(service, "/MenuBar", "com.canonical.dbusmenu.Event", f"int32:{ids[0]}", "string:clicked",
         "variant:int32:0", "uint32:0")


def geometry(window):
    """(x, y, width, height) of an X11 window, or () when it is gone."""
    info = run("xwininfo", "-id", str(window), check=False)
    numbers = [re.search(p + r"\s+(-?\d+)", info) for p in
               ("Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:")]
    return tuple(int(n.group(1)) for n in numbers) if all(numbers) else ()


def x11_windows(title):
    """Mapped X11 windows with exactly that title: (id, x, y, width, height)."""
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False)
    return [(int(w), *g) for w in out.split() if (g := geometry(w))]


def wm_states(window):
    """The window's _NET_WM_STATE atoms, e.g. ["_NET_WM_STATE_SKIP_TASKBAR"]."""
    return re.findall(r"_NET_WM_STATE_[A-Z_]+", run("xprop", "-id", str(window), "_NET_WM_STATE", check=False))


def left_out_of_taskbars(window):
    """Whether the window asks to be left out of task bars and pagers alike."""
    return {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= set(wm_states(window))


def processes_of_this_session(word):
    """Command lines of this session's processes (by its runtime folder) that name word."""
    runtime = os.environ["XDG_RUNTIME_DIR"]
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"XDG_RUNTIME_DIR={runtime}".encode() not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if word in cmdline:
            found.append(cmdline)
    return found


class FakeInput:
    """Real key presses and clicks in a KWin session (tests/desktops/fake_input.c)."""

    def __init__(self):
        program = os.environ.get("FAKE_INPUT", "")
        if not program:
            raise unittest.SkipTest("KWin's fake-input client was not built (plasma-wayland-protocols missing)")
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise AssertionError("KWin's fake input did not start")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        self.proc.stdout.readline()

    def keys(self, *codes):
        """Presses the evdev keys in order and releases them in reverse order."""
        for code in codes:
            self.send(f"key {code} 1")
            time.sleep(0.05)
        for code in reversed(codes):
            self.send(f"key {code} 0")
            time.sleep(0.05)

    def click(self, x, y, button=272):
        self.send(f"move {x} {y}")
        time.sleep(0.1)
        self.send(f"button {button} 1")
        self.send(f"button {button} 0")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(5)
        self.proc.stdout.close()


class MutterPointer:
    """Real pointer moves and clicks in a GNOME session, through mutter's remote-desktop
    interface: the shell handles them as a user's, the empty desktop included (XTest
    clicks through XWayland reach X11 windows only)."""

    def __init__(self):
        try:
            import dbus
        except ImportError:  # a Python of its own (pyenv): Debian's package
            sys.path.append("/usr/lib/python3/dist-packages")
            import dbus
        bus = dbus.SessionBus()
        service = "org.gnome.Mutter.RemoteDesktop"
        manager = dbus.Interface(bus.get_object(service, "/org/gnome/Mutter/RemoteDesktop"), service)
        self.session = dbus.Interface(bus.get_object(service, manager.CreateSession()), service + ".Session")
        self.session.Start()
        # Moves start from the top-left corner, where the shell would open its overview.
        run("gsettings", "set", "org.gnome.desktop.interface", "enable-hot-corners", "false")

    def move_to(self, x, y):
        # Relative moves only (absolute ones need a screen cast): into the top-left
        # corner, where the pointer stops, and from there.
        self.session.NotifyPointerMotionRelative(-5000.0, -5000.0)
        time.sleep(0.1)
        self.session.NotifyPointerMotionRelative(float(x), float(y))
        # The first moves of a session come late. Where an X11 window is under the
        # pointer, XWayland says when the pointer got there; over the shell's own
        # background it cannot, and a moment is given instead.
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline and f"x:{x} y:{y} " not in run("xdotool", "getmouselocation", check=False):
            time.sleep(0.05)

    def click(self, x, y, button=0x110):
        self.move_to(x, y)
        self.session.NotifyPointerButton(button, True)
        time.sleep(0.05)
        self.session.NotifyPointerButton(button, False)

    def close(self):
        self.session.Stop()


def shot(name):
    """A screenshot of the X screen into the desktop's log folder; its path."""
    path = os.path.join(LOGS or "/tmp", f"{name}.png")
    run("import", "-window", "root", path, check=False)
    return path


def navy_blob(png, top, bottom, left=640):
    """The centre (x, y) of the run of columns with the most navy-blue pixels (the tools'
    icons are drawn in navy; panels draw theirs grey or in other colours) between rows
    top and bottom and right of column left (the notification area is on the right) of a
    screenshot, or None."""
    ppm = subprocess.run(["convert", png, "-crop", f"10000x{bottom - top}+{left}+{top}", "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    parts = ppm.split(maxsplit=4)
    width, height, data = int(parts[1]), int(parts[2]), parts[4]

    def navy(x, y):
        r, g, b = data[(y * width + x) * 3:(y * width + x) * 3 + 3]
        return b - r > 40 and r < 90 and b > 80

    counts = [sum(navy(x, y) for y in range(height)) for x in range(width)]
    columns = [x for x in range(width) if counts[x] >= 2]
    if not columns:
        return None
    runs, current = [], [columns[0]]
    for x in columns[1:]:
        if x - current[-1] <= 2:
            current.append(x)
        else:
            runs.append(current)
            current = [x]
    runs.append(current)
    best = max(runs, key=lambda run: sum(counts[x] for x in run))
    rows = [y for y in range(height) for x in best if navy(x, y)]
    return (left + (best[0] + best[-1]) // 2, top + (min(rows) + max(rows)) // 2)
