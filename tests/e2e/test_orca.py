"""What a blind user hears: the tools driven from the keyboard while the real screen
reader Orca, with a new user's settings, speaks into a file (see screen_reader.py)."""

import datetime
import os
import re
import subprocess
import time
import unittest

import accessibility
import desktop
import screen_reader


def long_date(day):
    return day.strftime("%A, ") + f"{day.day} " + day.strftime("%B %Y")


def month_after(day, months=1):
    index = day.year * 12 + day.month - 1 + months
    return datetime.date(index // 12, index % 12 + 1, 1)


class OrcaTestCase(desktop.DesktopTestCase):
    TOOL = None
    SETTINGS = None

    def setUp(self):
        super().setUp()
        self.orca = screen_reader.Orca().__enter__()
        # Runs after tearDown has ended the tool.
        self.addCleanup(self.orca.__exit__, None, None, None)
        if self.SETTINGS:
            desktop.write_settings(self.TOOL, self.SETTINGS)
        self.start(os.path.join(desktop.BIN, self.TOOL))
        desktop.tray_icon(self.TOOL)
        time.sleep(3)  # the splash has gone
        self.orca.quiet()

    def open_panel(self):
        subprocess.run([os.path.join(desktop.BIN, self.TOOL), "--open"], check=True, timeout=30)
        return self.orca.wait_for(f"{self.TOOL} frame")

    def assertSaidOnce(self, phrase, said):
        """The phrase is spoken once, not counting where it ends a date ("13 February 2027")."""
        self.assertEqual(len(re.findall(r"(?<!\d )" + re.escape(phrase), said)), 1, f"{phrase!r} once in {said!r}")


class DateletTest(OrcaTestCase):
    TOOL = "Datelet"
    SETTINGS = {"General": {"Show Week Numbers": "True"}}

    def test_the_month_and_today_on_opening_and_each_month_once_after_a_change(self):
        today = datetime.date.today()
        said = self.open_panel()
        said += self.orca.quiet()
        self.assertIn(today.strftime("%B %Y"), said)
        self.assertIn(long_date(today), said, "today's date without a Tab")

        # The next month from the keyboard: the button, then Page Down in the days.
        said = self.orca.press("Tab", "Tab", "Tab", "space")
        self.assertSaidOnce(month_after(today).strftime("%B %Y"), said)
        self.orca.press("Tab")
        said = self.orca.press("Page_Down")
        self.assertSaidOnce(month_after(today, 2).strftime("%B %Y"), said)

        # F10 opens the menu on its first item, which is spoken; back to today from there,
        # and the month is said once.
        self.assertIn("Go to today's date", self.orca.press("F10"))
        said = self.orca.press("Return")
        self.assertSaidOnce(today.strftime("%B %Y"), said)

    def test_the_day_grid_says_the_day_under_the_cursor_and_a_new_row_s_week(self):
        today = datetime.date.today()
        self.open_panel()
        said = self.orca.press("Tab", "Tab", "Tab", "Tab")
        self.assertIn(long_date(today) + ", today", said)
        # Up and Down land in another row: its week, then the one day and no other.
        weekdays = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")
        for key, day in (("Up", today - datetime.timedelta(7)), ("Down", today), ("Down", today + datetime.timedelta(7))):
            said = self.orca.press(key)
            self.assertIn(f"Week {day.isocalendar()[1]} row header {long_date(day)}", said, key)
            self.assertEqual(sum(said.count(name) for name in weekdays), 1, f"{key}: one day only in {said!r}")
        # Along the row: the day, and no week again.
        said = self.orca.press("Right" if today.weekday() < 6 else "Left")
        self.assertNotIn("Week", said)


class DateletEventsTest(OrcaTestCase):
    TOOL = "Datelet"

    def setUp(self):
        # Tomorrow has an event in a calendar file the settings name.
        self.tomorrow = datetime.date.today() + datetime.timedelta(1)
        folder = os.path.join(os.environ.get("XDG_CONFIG_HOME", "/tmp"), "calendars")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "mine.ics")
        with open(path, "w", encoding="utf-8") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
                    f"DTSTART:{self.tomorrow:%Y%m%d}T093000\r\nSUMMARY:Dentist\r\nLOCATION:High Street 4\r\n"
                    "END:VEVENT\r\nEND:VCALENDAR\r\n")
        self.SETTINGS = {"Calendars": {"File 1": path}}
        super().setUp()

    def test_a_day_s_events_are_said_after_its_date(self):
        self.open_panel()
        self.orca.press("Tab", "Tab", "Tab", "Tab")
        said = self.orca.press("Right")
        # The time as the screen reader says it ("09 colon 30").
        self.assertRegex(said, re.escape(f"{long_date(self.tomorrow)}, 09") + r"\D{1,10}30 Dentist, High Street 4, 1 event")
        self.assertNotIn("colon 00", said)
        # A day without events is its date alone.
        said = self.orca.press("Right")
        self.assertNotIn("event", said)


class SumletTest(OrcaTestCase):
    TOOL = "Sumlet"

    def test_the_prompt_and_the_answer_are_said_once_and_the_closing_panel_not_at_all(self):
        said = self.open_panel() + self.orca.quiet()
        self.assertEqual(said.count("Type a sum and press Enter"), 1, said)
        self.orca.press("6", "asterisk", "7")
        said = self.orca.press("Return")
        self.assertEqual(self.orca.lines(said), ["return", "42"])
        # Escape hides the panel: the key, and nothing of the window going.
        self.assertEqual(self.orca.lines(self.orca.press("Escape")), ["escape"])

    def test_about_says_the_name_and_version_and_help_is_a_window_of_named_parts(self):
        self.open_panel()
        self.orca.press("F10")
        self.assertIn("About Sumlet", self.orca.press("Up", "Up", "Up", "Up"))
        said = self.orca.press("Return")
        self.assertIn("About Sumlet dialog", said)
        self.assertIn("Sumlet Version 1 .0", said)  # as the speech server writes "1.0"
        # The picture is named (Orca is what turned the tree on).
        app = accessibility.application("Sumlet")
        about = accessibility.find(app, "dialog", "About Sumlet")
        self.assertEqual([a.name for a in accessibility.find_all(about, lambda a: accessibility.role(a) == "image")],
                         ["Sumlet"])
        self.orca.press("Escape")

        self.orca.press("F10")
        self.assertIn("Help", self.orca.press("Up", "Up", "Up", "Up", "Up", "Up"))
        self.assertIn("Sumlet Help frame", self.orca.press("Return"))
        window = accessibility.find(app, "frame", "Sumlet Help")
        unnamed = accessibility.find_all(window, lambda a: not a.name and "showing" in accessibility.states(a))
        self.assertEqual([accessibility.role(a) for a in unnamed], [], "every part on show is named")


class GlyphletTest(OrcaTestCase):
    TOOL = "Glyphlet"

    def assertOneCell(self, said, code):
        self.assertEqual(said.count("character "), 1, f"one cell only in {said!r}")
        self.assertIn(f"character {code:03d}", said)

    def test_the_grid_says_the_cell_under_the_cursor_with_punctuation_in_words(self):
        # Opening says the cell the info label names, not its row.
        self.assertOneCell(self.open_panel() + self.orca.quiet(), 65)
        # Every move says one cell; punctuation and spaces in words, the letters as they are
        # (the speech server itself says "-" as "dash").
        for key, code, words in (("ctrl+Home", 32, "space"), ("Right", 33, "exclamation mark"), ("End", 47, "solidus"),
                                 ("Down", 63, "question mark"), ("Up", 47, "solidus"), ("Page_Down", 175, "macron"),
                                 ("Left", 174, "registered sign"), ("Page_Up", 46, "full stop"),
                                 ("Left", 45, "hyphen"), ("Left", 44, "comma"), ("Down", 60, "less")):
            said = self.orca.press(key)
            self.assertOneCell(said, code)
            # The cell's own words, not only its description (the Unicode name) after it.
            cell = next(line for line in self.orca.lines(said) if f"character {code:03d}" in line)
            self.assertTrue(cell.lower().startswith(words), f"{key}: {said!r}")

    def test_the_font_dialog_says_the_font_in_use_and_the_selection_box_reads_once(self):
        self.open_panel()
        self.orca.press("space")  # picks the cursor's A
        said = self.orca.press("shift+Tab", "space")
        self.assertIn("Select Font dialog", said)
        # The font in use (Arial, or the font standing in for it) after the list.
        self.assertRegex(said, r"List with \d+ items\.\n\w", "the font in use, selected in the list")
        self.orca.press("Escape")
        # Into the box of picked characters: its name and its text, each once.
        said = self.orca.press("Tab", "Tab", "Tab")
        self.assertEqual(said.count("Selected characters"), 1, said)
        self.assertEqual(said.count("selected"), 0, said)


if __name__ == "__main__":
    unittest.main()
