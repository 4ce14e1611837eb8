"""The real Glyphlet on a virtual desktop with a tray host and a window manager."""

import os
import subprocess
import tempfile
import time
import unittest

import accessibility
import desktop

GLYPHLET = os.path.join(desktop.BIN, "Glyphlet")
PANEL_WIDTH = 321  # 4815 twips at 15 twips per pixel
# The grid's inner area starts 1 pixel inside the box at 120, 480 twips; cells are 18 pixels.
GRID_LEFT, GRID_TOP, CELL = 9, 33, 18
SCROLL_BAR_X = GRID_LEFT + 288 + 7
FONT_BUTTON = (8 + 24, 192)


def panels():
    found = []
    for window in desktop.visible_windows("Glyphlet"):
        try:
            if desktop.geometry(window)[2] == PANEL_WIDTH:
                found.append(window)
        except subprocess.CalledProcessError:
            pass  # the splash window, gone between the search and the look
    return found


def wait_for_panel():
    return desktop.wait_until(panels, what="the panel")[0]


def general_settings():
    """The keys of the settings file's [General] section."""
    return desktop.settings("Glyphlet").get("General", {})


def cell_point(panel, code, scroll):
    """The screen point at the centre of a code's cell."""
    x, y, _, _ = desktop.geometry(panel)
    row = code // 16 - 2 - scroll
    column = code % 16
    assert 0 <= row < 8, f"code {code} is not on show"
    return x + GRID_LEFT + column * CELL + CELL // 2, y + GRID_TOP + row * CELL + CELL // 2


def grid_picture(panel, path):
    """The grid's eight rows of sixteen cells, as a picture file."""
    x, y, _, _ = desktop.geometry(panel)
    desktop.run("import", "-window", "root", "-crop", f"{16 * CELL}x{8 * CELL}+{x + GRID_LEFT}+{y + GRID_TOP}",
                "+repage", path)
    return path


def pixels_differing(a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def shift_click(x, y):
    desktop.move_pointer(x, y)
    desktop.xdotool("keydown", "shift")
    try:
        desktop.xdotool("click", 1)
    finally:
        desktop.xdotool("keyup", "shift")


class GlyphletTest(desktop.DesktopTestCase):
    def start_glyphlet(self, env=None):
        proc = self.start(GLYPHLET, env=env)
        desktop.tray_icon("Glyphlet")
        # The splash goes after two and a half seconds; the tray host has settled by then.
        desktop.wait_until(lambda: not desktop.visible_windows("Glyphlet"), what="the splash window to go")
        icon = desktop.tray_icon("Glyphlet")
        return proc, icon

    def open_panel(self, icon):
        desktop.click(*icon)
        panel = wait_for_panel()
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        return panel

    def test_pick_a_run_and_copy_it_from_the_menu(self):
        proc, icon = self.start_glyphlet()
        panel = self.open_panel(icon)

        # It opens on the codes 128 to 255: a double click copies the clicked character.
        desktop.move_pointer(*cell_point(panel, 128, scroll=6))
        desktop.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        desktop.wait_until(lambda: desktop.clipboard() == "\u20ac", what="the euro sign on the clipboard")
        desktop.move_pointer(*cell_point(panel, 255, scroll=6))
        desktop.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        desktop.wait_until(lambda: desktop.clipboard() == "\u00ff", what="y with diaeresis on the clipboard")

        # Hovering leaves the panel active while the enlarged view is up.
        desktop.move_pointer(*cell_point(panel, 200, scroll=6))
        view = desktop.wait_until(lambda: desktop.visible_windows("Character"), what="the enlarged view")[0]
        self.assertTrue(desktop.left_out_of_taskbars(view))
        time.sleep(0.3)
        self.assertEqual(desktop.active_window(), panel)
        px, py, _, _ = desktop.geometry(panel)
        self.assertEqual(desktop.geometry(view), (px - 57 - 4, py, 57, 57))

        # Scroll to the top: a click on the bar gives it the focus, Home takes it to 0.
        desktop.click(px + SCROLL_BAR_X, py + GRID_TOP + 30)
        desktop.xdotool("key", "Home")
        time.sleep(0.2)
        desktop.click(*cell_point(panel, ord("A"), scroll=0))
        shift_click(*cell_point(panel, ord("E"), scroll=0))

        # The panel's menu, from a right click on its title: the first item copies.
        desktop.click(px + 20, py + 12, button=3)
        time.sleep(0.4)
        desktop.xdotool("key", "Down", "Return")
        desktop.wait_until(lambda: desktop.clipboard() == "ABCDE", what="ABCDE on the clipboard")

        # Escape from the grid hides the panel; the clipboard keeps the text.
        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")
        time.sleep(0.5)
        self.assertEqual(desktop.clipboard(), "ABCDE")
        self.assertIsNone(proc.poll())

    def test_chosen_font_is_stored_and_used_after_a_restart(self):
        work = tempfile.mkdtemp()
        proc, icon = self.start_glyphlet()
        panel = self.open_panel(icon)
        desktop.move_pointer(*icon)
        default = grid_picture(panel, os.path.join(work, "default.png"))

        px, py, _, _ = desktop.geometry(panel)
        desktop.click(px + FONT_BUTTON[0], py + FONT_BUTTON[1])
        dialog = desktop.wait_until(lambda: desktop.visible_windows("Select Font"), what="the font dialog")[0]
        # In the middle of the panel's monitor, frame included.
        desktop.wait_centred(dialog)
        desktop.xdotool("windowactivate", "--sync", dialog)
        desktop.xdotool("type", "--delay", 30, "DejaVu Sans Mono")
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: not desktop.visible_windows("Select Font"), what="the dialog to close")
        stored = desktop.wait_until(lambda: general_settings().get("Font"), what="the font to be stored")
        self.assertEqual(stored, "DejaVu Sans Mono")
        self.assertEqual(panels(), [panel], "the panel stays while its dialog is used")
        desktop.move_pointer(*icon)
        time.sleep(0.2)
        chosen = grid_picture(panel, os.path.join(work, "chosen.png"))
        self.assertGreater(pixels_differing(default, chosen), 500)

        proc.kill()
        proc.wait(5)
        desktop.wait_until(lambda: not panels(), what="the old panel to go")
        desktop.wait_until(lambda: all(name != "Glyphlet" for name, *_ in desktop.tray_icons()),
                           what="the old tray icon to go")
        proc, icon = self.start_glyphlet()
        panel = self.open_panel(icon)
        desktop.move_pointer(*icon)
        # The focus back on the font button, as the dialog left it: no cell cursor in either picture.
        desktop.xdotool("key", "shift+Tab")
        time.sleep(0.2)
        restarted = grid_picture(panel, os.path.join(work, "restarted.png"))
        self.assertEqual(pixels_differing(chosen, restarted), 0)

    def test_screen_reader_user_picks_and_copies_from_the_keyboard(self):
        proc, icon = self.start_glyphlet(env=accessibility.ENV)
        app = accessibility.application("Glyphlet")
        with accessibility.EventLog("Glyphlet") as log:
            panel = self.open_panel(icon)
            desktop.move_pointer(*icon)  # the pointer away: from here on only keys
            # The grid has the focus on opening: its table, then the cursor's cell, the one the
            # info label names, is spoken.
            log.wait_for(lambda e: e.focused and e.role == "table cell" and e.name == "A - character 065 (41h)",
                         what="the cursor's cell to be focused")

            # The tree a screen reader walks: every control named, the grid a table of cells.
            grid = accessibility.find(app, "panel", "Characters")
            table = grid.queryTable()
            self.assertEqual((table.nRows, table.nColumns), (14, 16))
            self.assertEqual(table.getAccessibleAt(12, 8).name, "\u00e8 - character 232 (E8h)")
            self.assertEqual(accessibility.role(table.getAccessibleAt(12, 8)), "table cell")
            self.assertIn("showing", accessibility.states(table.getAccessibleAt(12, 8)))
            self.assertNotIn("showing", accessibility.states(table.getAccessibleAt(0, 0)))  # scrolled away
            for role, name in (("scroll bar", "Character rows"), ("push button", "Select font"),
                               ("text", "Selected characters")):
                accessibility.find(app, role, name)

            # Keys alone: to A, pick it, run on to E, copy.
            keys = [("ctrl+Home", "space - character 032 (20h)"), ("Down", "0 - character 048 (30h)"),
                    ("Down", "commercial at - character 064 (40h)"), ("Right", "A - character 065 (41h)")]
            for key, spoken in keys:
                since = log.mark()
                desktop.xdotool("key", key)
                log.wait_for(lambda e: e.focused and e.name == spoken, what=f"{spoken!r} after {key}", since=since)
            desktop.xdotool("key", "space")
            log.wait_for(lambda e: e.announced and e.name == "Selected characters: A", what="the pick announced")
            desktop.xdotool("key", "Right", "Right", "Right", "Right", "shift+Return")
            log.wait_for(lambda e: e.announced and e.name == "Selected characters: ABCDE", what="the run announced")
            box = accessibility.find(app, "text", "Selected characters").queryText()
            self.assertEqual(box.getText(0, -1), "ABCDE")
            self.assertEqual(accessibility.focused(app).name, "E - character 069 (45h)")
            desktop.xdotool("key", "ctrl+c")
            desktop.wait_until(lambda: desktop.clipboard() == "ABCDE", what="ABCDE on the clipboard")

            # What a screen reader said along the way.
            print("\nGlyphlet, spoken:", log.spoken(), flush=True)

            desktop.xdotool("key", "Escape")
            desktop.wait_until(lambda: not panels(), what="Escape to hide the panel")
        self.assertIsNone(proc.poll())

    def test_find_the_euro_sign_by_name_pick_it_and_copy_it_as_html(self):
        with open(desktop.settings_path("Glyphlet"), "w", encoding="utf-8") as f:
            f.write("[General]\nCopy As=HTML\n")
        self.addCleanup(os.remove, desktop.settings_path("Glyphlet"))
        proc, icon = self.start_glyphlet(env=accessibility.ENV)
        app = accessibility.application("Glyphlet")
        with accessibility.EventLog("Glyphlet") as log:
            self.open_panel(icon)
            desktop.move_pointer(*icon)
            log.wait_for(lambda e: e.focused and e.role == "table cell", what="the cursor's cell to be focused")
            desktop.xdotool("key", "End")  # away from the euro sign first
            desktop.xdotool("key", "ctrl+f")
            find = accessibility.find(app, "text", "Find a character by name or code")
            log.wait_for(lambda e: e.focused and e.name == "Find a character by name or code", what="the find box")
            since = log.mark()
            desktop.xdotool("type", "--delay", 40, "euro")
            log.wait_for(lambda e: e.announced and e.name == "\u20ac - character 128 (80h), EURO SIGN",
                         what="the match and its name spoken", since=since)
            desktop.xdotool("key", "Return")  # the only match: the cursor stays on it
            desktop.xdotool("key", "Escape")
            log.wait_for(lambda e: e.focused and e.name == "euro sign - character 128 (80h)",
                         what="the grid back with the cursor on the euro sign")
            self.assertNotIn("showing", accessibility.states(find))
            # Its cell tells its name too.
            self.assertEqual(accessibility.focused(app).description, "EURO SIGN")
            desktop.xdotool("key", "space")
            log.wait_for(lambda e: e.announced and e.name == "Selected characters: euro sign", what="the pick announced")
            desktop.xdotool("key", "ctrl+c")
            desktop.wait_until(lambda: desktop.clipboard() == "\u20ac", what="the euro sign on the clipboard")
            # Ctrl+Shift+C copies in the form stored from an earlier run.
            desktop.xdotool("key", "ctrl+shift+c")
            desktop.wait_until(lambda: desktop.clipboard() == "&euro;", what="&euro; on the clipboard")
            print("\nGlyphlet find, spoken:", log.spoken(), flush=True)
        self.assertEqual(general_settings().get("Recent"), "\u20ac")
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main()
