"""The three tools as the robustness tests drive them: how to start each, how to find
its panel and a small piece of real work to prove the panel does its job."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import desktop  # noqa: E402

# Panel sizes in pixels at 15 twips per pixel, as the panels lay themselves out.
PANEL_SIZES = {"Sumlet": (202, 75), "Glyphlet": (321, None), "Datelet": (257, 160)}
TITLES = tuple(PANEL_SIZES)

# Glyphlet's grid: inner area 9, 33 pixels into the panel, cells of 18 pixels, opening
# on codes 128 to 255.
GLYPH_GRID_LEFT, GLYPH_GRID_TOP, GLYPH_CELL = 9, 33, 18


def program(title):
    return os.path.join(desktop.BIN, title)


def is_panel(title, window):
    width, height = PANEL_SIZES[title]
    _, _, w, h = desktop.geometry(window)
    return w == width and (height is None or h == height)


def panels(title):
    return [w for w in desktop.visible_windows(title) if is_panel(title, w)]


# A second click on the icon within the double-click time and distance is a double
# click, which the tools ignore; clicks alternate between two points this far either
# side of the icon's centre so that quick reopening is never one.
CLICK_OFFSETS = (-5, 5)
_clicks = [0]


def icon_point(icon):
    """The next point to click on the icon: (x, y) of its centre, nudged sideways."""
    _clicks[0] += 1
    return icon[0] + CLICK_OFFSETS[_clicks[0] % 2], icon[1]


def open_panel(title, icon):
    """Clicks the tray icon and waits for the panel to show and take the focus."""
    desktop.click(*icon_point(icon))
    panel = desktop.wait_until(lambda: panels(title), what=f"the {title} panel")[0]
    desktop.wait_until(lambda: desktop.active_window() == panel, what=f"the {title} panel to be active")
    return panel


def prove_it_works(title, panel):
    """A piece of the tool's real work, checked through the clipboard."""
    if title == "Sumlet":
        desktop.xdotool("type", "--delay", 15, "6*7")
        desktop.xdotool("key", "Return")
        # Enter leaves the answer selected in the box: copy it.
        desktop.xdotool("key", "ctrl+c")
        desktop.wait_until(lambda: desktop.clipboard() == "42", what="Sumlet's answer on the clipboard")
    elif title == "Glyphlet":
        x, y, _, _ = desktop.geometry(panel)
        code = 169  # the copyright sign, row 2 of the codes 128 to 255
        row, column = code // 16 - 8, code % 16
        desktop.move_pointer(x + GLYPH_GRID_LEFT + column * GLYPH_CELL + GLYPH_CELL // 2,
                             y + GLYPH_GRID_TOP + row * GLYPH_CELL + GLYPH_CELL // 2)
        desktop.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        desktop.wait_until(lambda: desktop.clipboard() == "\u00a9", what="Glyphlet's character on the clipboard")
    # Datelet has nothing to copy: its panel showing and closing is its work here.


def close_panel(title, panel):
    desktop.xdotool("windowactivate", "--sync", panel)
    desktop.xdotool("key", "Escape")
    desktop.wait_until(lambda: not panels(title), what=f"Escape to hide the {title} panel")


def message_boxes(title):
    return desktop.dialogs(title)


# Lines Qt itself may print on a desktop like ours that say nothing about the tool.
_HARMLESS = [
    re.compile(r"^QStandardPaths: "),
    re.compile(r"^qt\.qpa\.xcb: "),
    re.compile(r"^qt\.qpa\.(fonts|theme|xkeyboard)"),
]


def unexpected_output(text):
    """The lines of a tool's standard error that are not Qt's harmless chatter."""
    return [line for line in text.splitlines() if line.strip() and not any(p.search(line) for p in _HARMLESS)]
