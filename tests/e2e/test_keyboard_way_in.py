"""The tools from the keyboard alone, as a person without a mouse uses them: `--open`
brings up the panel of the copy that runs (or starts one), F10 opens the tool's menu,
Escape closes the menu and then the panel. The command line answers as commands do."""

import os
import subprocess
import time
import unittest

import desktop

# Each tool's panel by its size in pixels at 15 twips per pixel.
PANEL_SIZES = {"Sumlet": (202, 75), "Glyphlet": None, "Datelet": (257, 160)}
GLYPHLET_PANEL_WIDTH = 321


def program(title):
    return os.path.join(desktop.BIN, title)


def panels(title):
    def is_panel(window):
        if "_NET_WM_WINDOW_TYPE_UTILITY" not in desktop.window_types(window):
            return False
        width, height = desktop.size(window)
        if title == "Glyphlet":
            return width == GLYPHLET_PANEL_WIDTH
        return (width, height) == PANEL_SIZES[title]

    return [w for w in desktop.visible_windows(title) if is_panel(w)]


def menus():
    """Mapped popup menus of the tools: override-redirect windows of theirs that are
    neither a panel nor a tray icon."""
    found = []
    for title in PANEL_SIZES:
        out = desktop.run("xdotool", "search", "--onlyvisible", "--classname", f"^{title}$", check=False)
        for window in map(int, out.split()):
            info = desktop.run("xwininfo", "-id", str(window), check=False)
            if "Override Redirect State: yes" not in info or window in panels(title):
                continue
            if min(desktop.size(window)) > 40:
                found.append(window)
    return found


class KeyboardWayInTest(desktop.DesktopTestCase):
    def run_command(self, title, *args):
        return subprocess.run([program(title), *args], capture_output=True, text=True, timeout=30)

    def start_tool(self, title):
        proc = self.start(program(title))
        desktop.tray_icon(title)
        return proc

    def test_open_reaches_the_running_copy_for_every_tool(self):
        for title in PANEL_SIZES:
            with self.subTest(title):
                proc = self.start_tool(title)
                time.sleep(3)  # the splash has gone
                done = self.run_command(title, "--open")
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
                panel = desktop.wait_until(lambda: panels(title), what=f"the {title} panel")[0]
                desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
                self.assertEqual(desktop.dialogs(title), [], "--open shows no message")
                self.assertIsNone(proc.poll(), "the running copy goes on")

                # F10 opens the menu in panel mode, Escape closes it, Escape then hides
                # the panel: all from the keyboard.
                desktop.xdotool("key", "F10")
                desktop.wait_until(menus, what="the menu after F10")
                desktop.xdotool("key", "Escape")
                desktop.wait_until(lambda: not menus(), what="the menu to close")
                if title == "Datelet":
                    # The calendar's focused chooser has no menu of its own: Shift+F10
                    # gives the tool's.
                    desktop.xdotool("key", "shift+F10")
                    desktop.wait_until(menus, what="the menu after Shift+F10")
                    desktop.xdotool("key", "Escape")
                    desktop.wait_until(lambda: not menus(), what="the menu to close")
                desktop.xdotool("key", "Escape")
                desktop.wait_until(lambda: not panels(title), what="the panel to hide")
                proc.kill()
                proc.wait(5)

    def test_keyboard_alone_works_a_sum_and_picks_close_from_the_menu(self):
        proc = self.start_tool("Sumlet")
        time.sleep(3)
        self.assertEqual(self.run_command("Sumlet", "--open").returncode, 0)
        panel = desktop.wait_until(lambda: panels("Sumlet"), what="the panel")[0]
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        desktop.xdotool("type", "--delay", "30", "6*7")
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: desktop.settings("Sumlet").get("Sum List", {}).get("Item 1") == "6*7",
                           what="the sum in the settings file")
        # The menu in panel mode from the text box: its last item is Close, which Up
        # reaches from the top.
        desktop.xdotool("key", "F10")
        desktop.wait_until(menus, what="the menu")
        desktop.xdotool("key", "Up")
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: not panels("Sumlet"), what="Close to hide the panel")
        self.assertIsNone(proc.poll())

    def test_quit_and_the_tray_menu_from_the_keyboard(self):
        done = self.run_command("Sumlet", "--quit")
        self.assertEqual((done.returncode, done.stderr), (1, "Sumlet: no Sumlet is running\n"))
        proc = self.start_tool("Sumlet")
        time.sleep(3)
        # --quit asks as Exit does: No keeps the tool, Yes ends it.
        self.assertEqual(self.run_command("Sumlet", "--quit").returncode, 0)
        desktop.answer_dialog("Sumlet", "Escape")
        time.sleep(0.5)
        self.assertIsNone(proc.poll())
        # Ctrl+Shift+F10 in the panel opens the tray icon's menu, whose last item is Exit.
        self.assertEqual(self.run_command("Sumlet", "--open").returncode, 0)
        panel = desktop.wait_until(lambda: panels("Sumlet"), what="the panel")[0]
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        desktop.xdotool("key", "ctrl+shift+F10")
        desktop.wait_until(menus, what="the menu")
        desktop.xdotool("key", "Up", "Return")
        desktop.answer_dialog("Sumlet", "Escape")
        time.sleep(0.5)
        self.assertIsNone(proc.poll(), "No keeps the tool")
        self.assertEqual(self.run_command("Sumlet", "--quit").returncode, 0)
        desktop.answer_dialog("Sumlet", "Return")
        self.assertEqual(proc.wait(10), 0)

    def test_open_starts_a_copy_where_none_runs(self):
        proc = self.start(program("Datelet"), "--open")
        desktop.tray_icon("Datelet")
        panel = desktop.wait_until(lambda: panels("Datelet"), what="the panel of the new copy")[0]
        desktop.wait_until(lambda: desktop.active_window() == panel, what="the panel to be active")
        self.assertIsNone(proc.poll(), "the new copy keeps running")
        # A plain second start still says that the tool runs, and ends.
        second = self.start(program("Datelet"))
        desktop.answer_dialog("Datelet")
        self.assertEqual(second.wait(10), 0)
        self.assertIsNone(proc.poll())

    def test_command_line_answers(self):
        rows = [
            (["--help"], 0, "Usage: Glyphlet [--open | --quit]", ""),
            (["--version"], 0, "Glyphlet 1.0", ""),
            (["--frobnicate"], 2, "", "Glyphlet: unknown option '--frobnicate'"),
            (["stray"], 2, "", "Glyphlet: unknown option 'stray'"),
        ]
        for args, status, out, err in rows:
            with self.subTest(args=args):
                done = self.run_command("Glyphlet", *args)
                self.assertEqual(done.returncode, status)
                self.assertTrue(done.stdout.startswith(out), done.stdout)
                self.assertTrue(done.stderr.startswith(err), done.stderr)
        # Qt's own options still reach Qt: -display with the desktop's display starts the
        # tool as usual.
        proc = self.start(program("Glyphlet"), "-display", os.environ["DISPLAY"])
        desktop.tray_icon("Glyphlet")
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main()
