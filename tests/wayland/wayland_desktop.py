"""Helpers for driving real programs on the private Wayland desktop that
scripts/with-wayland-desktop.sh provides: the StatusNotifier tray, sway's windows,
the virtual pointer and keyboard, the portal stand-in and screenshots."""

import json
import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import BIN, DesktopTestCase, run, settings, settings_path, wait_until, write_settings  # noqa: E402,F401

WATCHER = "org.kde.StatusNotifierWatcher"


def dbus(dest, path, method, *args, check=True):
    return run("dbus-send", "--session", "--print-reply", f"--dest={dest}", path, method, *args, check=check)


def registered_items():
    out = dbus(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
               f"string:{WATCHER}", "string:RegisteredStatusNotifierItems", check=False)
    return re.findall(r'string "([^"]+)"', out)


def item_service(item):
    return item.split("/", 1)[0]


def activate(item, method="Activate", x=0, y=0):
    dbus(item_service(item), "/StatusNotifierItem", f"org.kde.StatusNotifierItem.{method}", f"int32:{x}", f"int32:{y}")


def windows():
    """The windows sway manages: dicts with name, rect, floating, focused, app_id/class,
    shell and the screen position of the window's inside."""
    tree = json.loads(run("swaymsg", "-t", "get_tree"))
    found = []

    def walk(node, floating):
        if node.get("type") in ("con", "floating_con") and node.get("pid"):
            props = node.get("window_properties") or {}
            found.append({"name": node.get("name"), "rect": node["rect"], "floating": floating,
                          "x11_window": node.get("window"), "focused": node.get("focused", False),
                          "app": node.get("app_id") or props.get("class"), "shell": node.get("shell"),
                          "inside": (node["rect"]["x"] + node["window_rect"]["x"],
                                     node["rect"]["y"] + node["window_rect"]["y"])})
        for child in node.get("nodes", []):
            walk(child, floating)
        for child in node.get("floating_nodes", []):
            walk(child, True)
    walk(tree, False)
    return found


def windows_named(name):
    return [w for w in windows() if w["name"] == name]


def has_keyboard(window):
    """Whether keys pressed now reach the window: sway has focused it and, for a window
    of XWayland, the X server has moved its input focus there too. The program reads its
    focus-in before any key that follows, since the X server queues both in order."""
    if not window["focused"]:
        return False
    if window["shell"] != "xwayland":
        return True
    return run("xdotool", "getwindowfocus", check=False).strip() == str(window["x11_window"])


def click(x, y, button=1):
    run("swaymsg", "seat", "-", "cursor", "set", str(x), str(y))
    run("swaymsg", "seat", "-", "cursor", "press", f"button{button}")
    run("swaymsg", "seat", "-", "cursor", "release", f"button{button}")


def _keyboard(request):
    """Has the desktop's keyboard press keys; returns once the compositor has them."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as conn:
        conn.settimeout(30)
        conn.connect(os.environ["VIRTUAL_KEYBOARD_SOCKET"])
        conn.sendall(request.encode() + b"\n")
        answer = conn.makefile().readline().strip()
    if answer != "ok":
        raise RuntimeError(f"the keyboard: {answer or 'no answer'} ({request})")


def type_text(text):
    _keyboard(f"type {text}")


def key(*names):
    """Presses and releases each key, given by its XKB keysym name (Return, Escape)."""
    for name in names:
        _keyboard(f"key {name}")


def screenshot_rgb():
    """The screen as (width, height, bytes of RGB)."""
    data = subprocess.run(["grim", "-t", "ppm", "-"], check=True, capture_output=True, timeout=20).stdout
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return width, height, header[3]


def tray_icon_centre(bar_height=26):
    """The centre of the icons drawn in the bar at the bottom of the screen, found as
    the pixels that differ from the bar's background."""
    def find():
        width, height, rgb = screenshot_rgb()
        background = bytes((0xdd, 0xdd, 0xdd))
        xs, ys = [], []
        for y in range(height - bar_height + 2, height - 2):
            row = rgb[y * width * 3:(y + 1) * width * 3]
            for x in range(width - 200, width):
                if row[x * 3:x * 3 + 3] != background:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
    return wait_until(find, what="an icon in the bar")


def portal(method, *args):
    return dbus("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                f"org.traylets.test.MockPortal.{method}", *args)


def bound_shortcuts():
    out = portal("Bound")
    return json.loads(re.search(r'string "(.*)"', out, re.S).group(1).replace('\\"', '"'))


def press_shortcut(trigger):
    out = portal("Press", f"string:{trigger}")
    return int(re.search(r"uint32 (\d+)", out).group(1))


def stop_bar():
    pid = int(os.environ.get("WAYBAR_PID", "0"))
    if pid:
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass
        os.environ["WAYBAR_PID"] = "0"
    wait_until(lambda: WATCHER not in run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                          "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"),
               what="the tray's watcher to go")


def start_bar(case):
    # Its chatter goes nowhere: a full pipe would stop the bar.
    proc = subprocess.Popen(["waybar", "-c", os.environ["WAYBAR_CONFIG"], "-s", os.environ["WAYBAR_STYLE"]],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    case.processes.append(proc)
    os.environ["WAYBAR_PID"] = str(proc.pid)
    return proc


def shot(name):
    """Saves a screenshot as NAME.png in TRAYLETS_SHOTS, when that folder is given."""
    folder = os.environ.get("TRAYLETS_SHOTS")
    if folder:
        run("grim", os.path.join(folder, f"{name}.png"))


def x11_popups():
    """XWayland's mapped override-redirect windows (menus): (x, y, width, height)."""
    found = []
    for line in run("xwininfo", "-root", "-children", check=False).splitlines():
        m = re.match(r"\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", line)
        if not m:
            continue
        attrs = run("xwininfo", "-id", m.group(1), check=False)
        if "Map State: IsViewable" in attrs and "Override Redirect State: yes" in attrs:
            w, h, x, y = (int(m.group(i)) for i in (2, 3, 4, 5))
            found.append((x, y, w, h))
    return found


def menu_event(item, label):
    """Clicks the entry with that label in the item's exported menu."""
    out = dbus(item_service(item), "/MenuBar", "com.canonical.dbusmenu.GetLayout", "int32:0", "int32:-1", "array:string:")
    ids = re.findall(r'int32 (\d+)\s+array \[\s+(?:dict entry\(\s+string "[^"]+"\s+variant\s+\S+ \S+\s+\)\s+)*?'
                     r'dict entry\(\s+string "label"\s+variant\s+string "' + re.escape(label) + '"', out)
    if not ids:
        raise AssertionError(f"no entry {label} in the menu")
    dbus(item_service(item), "/MenuBar", "com.canonical.dbusmenu.Event", f"int32:{ids[0]}", "string:clicked",
         "variant:int32:0", "uint32:0")


def set_flavour(flavour):
    """Which desktop the portal answers as: plasma (Plasma 5.27's answers) or documented."""
    portal("SetFlavour", f"string:{flavour}")


def settings_opened():
    """How many times the portal opened the desktop's shortcut settings."""
    return int(re.search(r"uint32 (\d+)", portal("SettingsOpened")).group(1))


def set_user_key(group, trigger, shortcut="open-panel"):
    """The user gives the tool's shortcut another key in the desktop's settings."""
    portal("SetUserKey", f"string:{group}", f"string:{shortcut}", f"string:{trigger}")


def take_key(trigger):
    """Another program holds the key."""
    portal("TakeKey", f"string:{trigger}")


def set_bind_answer(answer):
    """How the portal answers BindShortcuts from now on: grant, refuse, hold or empty."""
    portal("SetBindAnswer", f"string:{answer}")


def held_binds():
    return int(re.search(r"uint32 (\d+)", portal("Held")).group(1))


def answer_held(response):
    """Sends the held answers with that response (0 yes, 1 no); how many were sent."""
    return int(re.search(r"uint32 (\d+)", portal("Answer", f"uint32:{response}")).group(1))
