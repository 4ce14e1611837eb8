"""What a blind user hears in Datelet's Calendars dialog, with the real screen reader
Orca speaking into a file (see screen_reader.py)."""

import os
import tempfile
import unittest

import desktop
from test_orca import OrcaTestCase


class CalendarsDialogTest(OrcaTestCase):
    TOOL = "Datelet"

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.calendar = os.path.join(self.folder.name, "holidays.ics")
        with open(self.calendar, "w", encoding="utf-8") as file:
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n")
        self.SETTINGS = {"Calendars": {"File 1": self.calendar, "Holidays 1": "True"}}
        super().setUp()
        self.addCleanup(self.folder.cleanup)

    def test_the_dialog_says_the_file_selected_and_each_control_by_name(self):
        self.open_panel()
        # F10 opens the panel's menu on its first item; "Calendars..." is the fourth.
        self.assertIn("Go to today's date", self.orca.press("F10"))
        self.assertIn("Calendars", self.orca.press("Down", "Down", "Down"))
        self.orca.quiet(settle=0.3)
        desktop.xdotool("key", "Return")
        # The dialog can take a moment to come; all it says once it is there.
        said = self.orca.wait_for("Calendars dialog")
        # The list by its name, then the file selected in it.
        self.assertIn("Calendar files", said)
        self.assertRegex(said, r"holidays dot ics, in .*, holidays\.?$")
        said = self.orca.press("Tab")
        self.assertIn("Add calendar files", said)
        said = self.orca.press("Tab", "Tab")
        self.assertIn("Days in the selected file are public holidays", said)
        self.assertIn("checked", said)
        said = self.orca.press("space")
        self.assertIn("not checked", said)
        desktop.wait_until(lambda: desktop.settings("Datelet").get("Calendars", {}).get("Holidays 1") == "False",
                           what="Holidays 1 = False")


if __name__ == "__main__":
    unittest.main()
