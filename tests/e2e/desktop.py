"""Helpers for driving real programs on the private virtual desktop that
scripts/with-desktop.sh provides: tray icons, windows, keys, clicks, clipboard."""

import os
import re
import subprocess
import time
import unittest

BIN = os.environ.get("TRAYLETS_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))
TEST_BIN = os.environ.get("TRAYLETS_TEST_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "tests", "bin"))


def run(*args, check=True, timeout=20):
    t = time.monotonic()
    out = subprocess.run(args, check=check, capture_output=True, text=True, timeout=timeout).stdout
    if os.environ.get("TRAYLETS_TRACE") and time.monotonic() - t > 0.3:
        print(f"slow {time.monotonic() - t:.2f}s: {args}", flush=True)
    return out


def xdotool(*args, check=True):
    return run("xdotool", *map(str, args), check=check)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls until predicate() gives a true value and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


_TREE_LINE = re.compile(r'^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)')


def tray_icons():
    """The icons docked in the tray host: a list of (class name, x, y, width, height)."""
    # A window that goes away while the tree is read makes xwininfo fail: no icons this time.
    lines = run("xwininfo", "-root", "-tree", check=False).splitlines()
    icons = []
    panel_indent = None
    for line in lines:
        m = _TREE_LINE.match(line)
        if not m:
            continue
        indent = len(m.group(1))
        if m.group(4) == '"panel" "trayer"':
            panel_indent = indent
            continue
        if panel_indent is not None and indent <= panel_indent:
            panel_indent = None
        if panel_indent is not None and m.group(4):
            names = re.findall(r'"([^"]*)"', m.group(4))
            w, h, x, y = (int(m.group(i)) for i in (5, 6, 7, 8))
            if names and w > 1:
                icons.append((names[-1], x, y, w, h))
    return icons


def tray_icon(class_name, timeout=10.0):
    """Waits for the icon of the program with that window class and gives its centre.
    The tray host may still move a new icon into place, so the position counts once two
    looks a moment apart agree and it lies on the screen."""
    def find():
        for name, x, y, w, h in tray_icons():
            if name == class_name and x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 1024:
                return (x + w // 2, y + h // 2)
        return None

    def settled():
        first = find()
        if not first:
            return None
        time.sleep(0.3)
        return first if find() == first else None
    return wait_until(settled, timeout, what=f"tray icon of {class_name}")


def pointer():
    values = dict(line.split("=", 1) for line in xdotool("getmouselocation", "--shell").split())
    return int(values["X"]), int(values["Y"])


def move_pointer(x, y):
    # --sync waits for the pointer to move, which it never does when it is there already.
    if pointer() != (x, y):
        xdotool("mousemove", "--sync", x, y)


def click(x, y, button=1):
    move_pointer(x, y)
    xdotool("click", button)


TOOLS = ("Sumlet", "Glyphlet", "Datelet")


def open_menus():
    """The tools' mapped popup menus: override-redirect windows of theirs bigger than
    an icon."""
    found = []
    for title in TOOLS:
        out = run("xdotool", "search", "--onlyvisible", "--classname", f"^{title}$", check=False)
        for window in map(int, out.split()):
            info = run("xwininfo", "-id", str(window), check=False)
            if "Override Redirect State: yes" in info and min(size(window)) > 40:
                found.append(window)
    return found


def choose_from_menu(x, y, *keys):
    """Right-clicks at a point (a tray icon, a panel) and picks a menu item with keys,
    e.g. "Up" "Return" for the last item, once the menu is there: keys pressed before
    it has opened go to whichever window has the focus."""
    click(x, y, button=3)
    wait_until(open_menus, what="the menu to open")
    # The menu takes the keyboard as it maps; a moment for the tool to have done so.
    time.sleep(0.2)
    for key in keys:
        xdotool("key", key)


def visible_windows(name):
    """Ids of the mapped windows with exactly that title."""
    out = xdotool("search", "--onlyvisible", "--name", f"^{re.escape(name)}$", check=False)
    return [int(w) for w in out.split()]


def window_types(window):
    """The window's _NET_WM_WINDOW_TYPE atoms, e.g. ["_NET_WM_WINDOW_TYPE_DIALOG"]."""
    out = run("xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE", check=False)
    return re.findall(r"_NET_WM_WINDOW_TYPE_[A-Z_]+", out)


def left_out_of_taskbars(window):
    """Whether the window asks to be left out of task bars and pagers (its _NET_WM_STATE
    as the window manager keeps it)."""
    out = run("xprop", "-id", str(window), "_NET_WM_STATE", check=False)
    states = set(re.findall(r"_NET_WM_STATE_[A-Z_]+", out))
    return {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <= states


MWM_MINIMIZE_MAXIMIZE = (0x08 | 0x10, 0x20 | 0x40)  # in the functions, in the decorations


def offers_minimise_or_maximise(window):
    """Whether the window asks window managers for minimise or maximise buttons (through
    _MOTIF_WM_HINTS, which most of them honour; openbox gives buttons by window type)."""
    out = run("xprop", "-id", str(window), "_MOTIF_WM_HINTS", check=False)
    fields = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)]
    if len(fields) < 3:
        return True  # no hints: the window manager's defaults, which include both
    flags, functions, decorations = fields[:3]
    asks_functions = not (flags & 1) or functions & 1 or functions & MWM_MINIMIZE_MAXIMIZE[0]
    asks_decorations = not (flags & 2) or decorations & 1 or decorations & MWM_MINIMIZE_MAXIMIZE[1]
    return bool(asks_functions or asks_decorations)


def dialogs(title):
    """Mapped dialog windows (message boxes among them) with exactly that title."""
    return [w for w in visible_windows(title) if "_NET_WM_WINDOW_TYPE_DIALOG" in window_types(w)]


def answer_dialog(title, key="Return"):
    """Waits for a dialog with that title, activates it and presses a key in it."""
    box = wait_until(lambda: dialogs(title), what=f"a {title} dialog")[0]
    xdotool("windowactivate", "--sync", box)
    xdotool("key", key)
    wait_until(lambda: box not in dialogs(title), what=f"the {title} dialog to close")
    return box


def geometry(window):
    """(x, y, width, height) of a window, or None when it has gone."""
    out = xdotool("getwindowgeometry", "--shell", window, check=False)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    if not {"X", "Y", "WIDTH", "HEIGHT"} <= values.keys():
        return None
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def size(window):
    """(width, height) of a window, or None when it has gone."""
    g = geometry(window)
    return g[2:] if g else None


def frame_geometry(window):
    """(x, y, width, height) of a window with the window manager's frame round it."""
    info = run("xwininfo", "-id", str(window))
    values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    x, y, w, h = (int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    extents = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
    left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(",")) if "=" in extents else (0,) * 4
    return x - left, y - top, left + w + right, top + h + bottom


def off_centre(window, monitor=(0, 0, 1280, 1024)):
    """How far the middle of a window's outer frame lies from the middle of a monitor
    (x, y, width, height), in pixels each way."""
    x, y, w, h = frame_geometry(window)
    mx, my, mw, mh = monitor
    return abs(2 * x + w - (2 * mx + mw)) / 2, abs(2 * y + h - (2 * my + mh)) / 2


def wait_centred(window, monitor=(0, 0, 1280, 1024), within=2):
    """Waits for a window's outer frame to be centred on the monitor (a window centres
    itself again once the window manager has framed it); fails saying how far off it is."""
    try:
        wait_until(lambda: max(off_centre(window, monitor)) <= within, timeout=3, what="the window to be centred")
    except AssertionError:
        raise AssertionError(f"window frame {frame_geometry(window)} is {off_centre(window, monitor)} px "
                             f"off the middle of monitor {monitor}") from None


def active_window():
    out = xdotool("getactivewindow", check=False).strip()
    return int(out) if out else None


def clipboard():
    return run("xclip", "-selection", "clipboard", "-o", check=False)


def settings_path(title):
    return os.path.join(os.environ["XDG_CONFIG_HOME"], f"{title}.conf")


def _decode_value(text):
    """A value as the settings file holds it: as it stands, or in double quotes with
    backslash escapes."""
    text = text.strip(" \t")
    if not (len(text) >= 2 and text[0] == text[-1] == '"'):
        return text
    out, i, body = [], 0, text[1:-1]
    escapes = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            e = body[i + 1]
            if e in escapes:
                out.append(escapes[e])
                i += 2
                continue
            if e == "x" and re.fullmatch(r"[0-9A-Fa-f]{2}", body[i + 2:i + 4]):
                out.append(chr(int(body[i + 2:i + 4], 16)))
                i += 4
                continue
        out.append(body[i])
        i += 1
    return "".join(out)


def settings(title):
    """The tool's settings file as {section: {key: value}}, read as the plain INI file
    it is; empty when there is no file."""
    result = {}
    path = settings_path(title)
    if not os.path.exists(path):
        return result
    section = None
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            stripped = line.strip(" \t\r")
            if not stripped or stripped[0] in ";#":
                continue
            if stripped.startswith("["):
                section = stripped[1:stripped.index("]")].strip()
                result.setdefault(section, {})
            elif "=" in line and section is not None:
                key, value = line.rstrip("\r").split("=", 1)
                result[section].setdefault(key.strip(" \t"), _decode_value(value))
    return result


def write_settings(title, values):
    """Writes {section: {key: value}} as the tool's settings file, as a person would."""
    lines = []
    for section, keys in values.items():
        lines.append(f"[{section}]")
        lines.extend(f"{key}={value}" for key, value in keys.items())
        lines.append("")
    with open(settings_path(title), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def set_monitors(*monitors):
    """Splits the virtual screen into monitors, each (name, x, y, width, height, primary);
    the first one takes the screen's output. Programs started afterwards see them.
    Without arguments, goes back to the one monitor of the whole screen."""
    for line in run("xrandr", "--listmonitors").splitlines()[1:]:
        name = line.split()[1].lstrip("+*")
        if name != "screen":
            run("xrandr", "--delmonitor", name)
    for i, (name, x, y, w, h, primary) in enumerate(monitors):
        # Millimetres as at 96 DPI, so every monitor keeps the screen's resolution.
        geometry = f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}"
        run("xrandr", "--setmonitor", ("*" if primary else "") + name, geometry, "screen" if i == 0 else "none")


def screenshot(path):
    run("import", "-window", "root", path)


class DesktopTestCase(unittest.TestCase):
    """Starts programs and makes sure none outlives its test."""

    def setUp(self):
        self.processes = []

    def tearDown(self):
        for proc in self.processes:
            if proc.poll() is None:
                proc.kill()
                proc.wait(5)
            for stream in (proc.stdout, proc.stderr):
                if stream:
                    stream.close()

    def start(self, *args, env=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=full_env)
        self.processes.append(proc)
        return proc
