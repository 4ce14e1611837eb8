"""Datelet's Calendars dialog as a person uses it: opened from the panel's menu, a
calendar file added through the file dialog by keyboard alone, stored in the settings
file. TRAYLETS_SHOTS names a folder for pictures of the dialog (by default none)."""

import os
import tempfile
import time
import unittest

import desktop
from test_datelet import HEADING_3, PANEL_SIZE, datelet_icon


def calendar_settings():
    """The keys of the settings file's [Calendars] section."""
    return desktop.settings("Datelet").get("Calendars", {})


class DateletCalendarsDialogTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        if os.path.exists(desktop.settings_path("Datelet")):
            os.remove(desktop.settings_path("Datelet"))
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        # The programs' calendars are looked for in a home of the test's own.
        self.data_home = os.path.join(self.folder.name, "share")
        self.calendar = os.path.join(self.folder.name, "holidays.ics")
        with open(self.calendar, "w", encoding="utf-8") as file:
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n")

    def open_dialog(self):
        """The panel from the tray icon, then "Calendars..." from its menu, the fourth item."""
        self.start(os.path.join(desktop.BIN, "Datelet"), env={"XDG_DATA_HOME": self.data_home})
        desktop.click(*datelet_icon())
        panel = desktop.wait_until(self.panel, what="the calendar panel")
        x, y, _, _ = desktop.geometry(panel)
        desktop.choose_from_menu(x + HEADING_3[0], y + HEADING_3[1], "Down", "Down", "Down", "Down", "Return")
        dialog = desktop.wait_until(lambda: desktop.dialogs("Calendars"), what="the Calendars dialog")[0]
        desktop.wait_until(lambda: desktop.active_window() == dialog, what="the Calendars dialog to be active")
        return dialog

    @staticmethod
    def panel():
        return next((w for w in desktop.visible_windows("Datelet") if desktop.geometry(w)[2:] == PANEL_SIZE), None)

    def shoot(self, name):
        shots = os.environ.get("TRAYLETS_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            desktop.screenshot(os.path.join(shots, name))

    def test_a_file_added_from_the_keyboard_is_stored(self):
        dialog = self.open_dialog()
        self.assertTrue(desktop.left_out_of_taskbars(dialog))
        self.assertFalse(desktop.offers_minimise_or_maximise(dialog))
        self.shoot("calendars-empty.png")

        # Alt+A: Qt's file dialog, its file name box holding the keyboard.
        desktop.xdotool("key", "alt+a")
        chooser = desktop.wait_until(lambda: desktop.dialogs("Add Calendar Files"), what="the file dialog")[0]
        desktop.wait_until(lambda: desktop.active_window() == chooser, what="the file dialog to be active")
        time.sleep(0.3)
        desktop.xdotool("type", "--delay", "20", self.calendar)
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: not desktop.dialogs("Add Calendar Files"), what="the file dialog to close")
        desktop.wait_until(lambda: calendar_settings().get("File 1") == self.calendar,
                           what=f"File 1 = {self.calendar} in the settings file")
        self.assertEqual(calendar_settings().get("Holidays 1"), "False")
        # The file dialog is the tool's own: the panel stayed up behind it (it hides a
        # moment after another program's window takes over).
        time.sleep(1)
        self.assertIsNotNone(self.panel(), "the panel hid while a file was chosen")

        # Alt+H: its days are holidays.
        desktop.wait_until(lambda: desktop.active_window() == dialog, what="the Calendars dialog to be active again")
        desktop.xdotool("key", "alt+h")
        desktop.wait_until(lambda: calendar_settings().get("Holidays 1") == "True", what="Holidays 1 = True")
        self.shoot("calendars-one-file.png")

        desktop.xdotool("key", "Escape")
        desktop.wait_until(lambda: not desktop.dialogs("Calendars"), what="the Calendars dialog to close")
        self.assertEqual(calendar_settings(), {"File 1": self.calendar, "Holidays 1": "True"})


if __name__ == "__main__":
    unittest.main()
