"""Datelet as a person uses it: the tray icon, the calendar panel, its buttons and menu,
the stored first day of the week, the column of week numbers, and a system date beyond
the calendar's range.

The month on show is read off the screen: which day cells carry a number and where
today's ring is drawn, both at the panel's fixed layout (96 dots per inch)."""

import calendar
import datetime
import glob
import os
import subprocess
import time
import unittest

import accessibility
import desktop

PANEL_SIZE = (257, 160)  # 3855 x 2400 twips
TWIPS_PER_PIXEL = 15
WEEK_COLUMN = 360  # twips the week numbers' column adds left of the days


def px(twips):
    return int(twips / TWIPS_PER_PIXEL + 0.5)


WIDE_PANEL_SIZE = (px(3855 + WEEK_COLUMN), PANEL_SIZE[1])


def cell_rect(k, indent=0):
    return px(240 + indent + 480 * (k % 7)), px(840 + 240 * (k // 7)), px(495), px(255)


def ring_rect(k, indent=0):
    left, top, _, _ = cell_rect(k, indent)
    return left + px(60), top, px(375), px(225)


def week_rect(row):
    """The inside of a week cell, clear of the calendar's outline below the last row."""
    return px(240) + 2, px(840 + 240 * row) + 2, px(375) - 4, px(255) - 6


NEXT_BUTTON = (px(3480 + 255 / 2), px(82 + 315 / 2))
PREVIOUS_BUTTON = (px(3240 + 255 / 2), px(82 + 315 / 2))
HEADING_3 = (px(240 + 480 * 3 + 200), px(600 + 120))


def layout(year, month, first_weekday):
    """(cells holding a day, cell of each day) with weeks starting on first_weekday
    (1 = Sunday ... 7 = Saturday)."""
    day_one = datetime.date(year, month, 1).isoweekday() % 7 + 1  # 1 = Sunday
    offset = (day_one - first_weekday) % 7
    length = ((datetime.date(year + (month == 12), month % 12 + 1, 1)) - datetime.date(year, month, 1)).days
    return set(range(offset, offset + length)), (lambda day: offset + day - 1)


def datelet_icon(timeout=15):
    """The centre of Datelet's tray icon once the tray host has settled it: the same
    on-screen place in two looks a moment apart (a freshly docked icon can be reported
    where it was before the host laid it out)."""
    def settled():
        first = desktop.tray_icon("Datelet", timeout=timeout)
        time.sleep(0.3)
        second = desktop.tray_icon("Datelet", timeout=timeout)
        return second if first == second and second[0] >= 0 and second[1] >= 0 else None
    return desktop.wait_until(settled, timeout=timeout, what="Datelet's tray icon to settle")


def general_settings():
    """The keys of the settings file's [General] section."""
    return desktop.settings("Datelet").get("General", {})


class PanelPicture:
    """One screenshot of the panel, reduced to what the calendar shows; indent is the
    week column's width in twips when it shows."""

    def __init__(self, window, indent=0):
        x, y, w, h = desktop.geometry(window)
        assert (w, h) == (WIDE_PANEL_SIZE if indent else PANEL_SIZE), (w, h)
        self.indent = indent
        raw = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                             check=True, capture_output=True, timeout=20).stdout
        self.width = w
        self.raw = raw

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.raw[i], self.raw[i + 1], self.raw[i + 2]

    def count(self, rect, test):
        left, top, w, h = rect
        return sum(1 for y in range(top, top + h) for x in range(left, left + w) if test(*self.pixel(x, y)))

    def filled_cells(self):
        """Cells with a day number in them: dark text on the light calendar."""
        return {k for k in range(42)
                if self.count(cell_rect(k, self.indent), lambda r, g, b: max(r, g, b) < 110) >= 4}

    def ring_cell(self):
        """The cell today's ring is drawn in (the highlight colour on the light calendar), or None."""
        counts = {k: self.count(ring_rect(k, self.indent), lambda r, g, b: b > 120 and b - r > 60) for k in range(42)}
        k = max(counts, key=counts.get)
        return k if counts[k] >= 20 else None

    def numbered_weeks(self):
        """Rows with a week number: grey text, never as dark as the days'."""
        rows = set()
        for row in range(6):
            if self.count(week_rect(row), lambda r, g, b: max(r, g, b) < 170) >= 4:
                assert self.count(week_rect(row), lambda r, g, b: max(r, g, b) < 60) == 0, f"week {row} not quieter"
                rows.add(row)
        return rows


class DateletTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        # Each test starts from no stored options.
        if os.path.exists(desktop.settings_path("Datelet")):
            os.remove(desktop.settings_path("Datelet"))

    def start_datelet(self, env=None):
        proc = self.start(os.path.join(desktop.BIN, "Datelet"), env=env)
        datelet_icon()
        return proc

    def open_panel(self):
        desktop.click(*datelet_icon())
        return desktop.wait_until(self.panel_window, what="the calendar panel")

    def panel_window(self, size=PANEL_SIZE):
        for window in desktop.visible_windows("Datelet"):
            if desktop.geometry(window)[2:] == size:
                return window
        return None

    def open_panel_with_week_numbers(self):
        desktop.click(*datelet_icon())
        return desktop.wait_until(lambda: self.panel_window(WIDE_PANEL_SIZE), what="the wider calendar panel")

    def toggle_week_numbers(self, window):
        """"Show week numbers" from the panel's menu, the third item."""
        self.click_in_panel(window, HEADING_3, button=3)
        time.sleep(0.5)
        for key in ("Down", "Down", "Down", "Return"):
            desktop.xdotool("key", key)
            time.sleep(0.2)

    def click_in_panel(self, window, point, button=1):
        x, y, _, _ = desktop.geometry(window)
        desktop.click(x + point[0], y + point[1], button)

    def picture(self, window, expect_ring, indent=0):
        """The panel once it has settled: the ring present (or absent) as expected."""
        def settled():
            pic = PanelPicture(window, indent)
            return pic if (pic.ring_cell() is not None) == expect_ring else None
        return desktop.wait_until(settled, timeout=5, what="the panel to redraw")

    def assert_shows_today(self, window, first_weekday):
        today = datetime.date.today()
        cells, cell_of = layout(today.year, today.month, first_weekday)
        pic = self.picture(window, expect_ring=True)
        self.assertEqual(pic.filled_cells(), cells)
        self.assertEqual(pic.ring_cell(), cell_of(today.day))

    def test_icon_opens_this_month_and_next_twelve_times_reaches_next_year(self):
        self.start_datelet()
        panel = self.open_panel()
        self.assert_shows_today(panel, first_weekday=2)

        for _ in range(12):
            self.click_in_panel(panel, NEXT_BUTTON)
        today = datetime.date.today()
        cells, _ = layout(today.year + 1, today.month, 2)
        pic = self.picture(panel, expect_ring=False)
        self.assertEqual(pic.filled_cells(), cells)

        for _ in range(12):
            self.click_in_panel(panel, PREVIOUS_BUTTON)
        self.assert_shows_today(panel, first_weekday=2)

    def test_first_weekday_from_the_menu_is_stored_and_survives_a_restart(self):
        proc = self.start_datelet()
        panel = self.open_panel()
        self.assert_shows_today(panel, first_weekday=2)

        # The panel's menu: "Go to today's date", "First day of the week" > Sunday ... Saturday.
        self.click_in_panel(panel, HEADING_3, button=3)
        time.sleep(0.5)
        for key in ("Down", "Down", "Right"):
            desktop.xdotool("key", key)
            time.sleep(0.2)
        desktop.xdotool("key", "Return")  # Sunday, the first of the seven
        desktop.wait_until(lambda: general_settings().get("First Day Of Week") == "1",
                           what="First Day Of Week = 1 in the settings file")
        self.assert_shows_today(panel, first_weekday=1)

        proc.terminate()
        proc.wait(10)
        self.start_datelet()
        panel = self.open_panel()
        self.assert_shows_today(panel, first_weekday=1)

    def test_week_numbers_from_the_menu_widen_the_panel_and_survive_a_restart(self):
        today = datetime.date.today()
        cells, cell_of = layout(today.year, today.month, 2)
        rows = {k // 7 for k in cells}
        proc = self.start_datelet()
        panel = self.open_panel()

        self.toggle_week_numbers(panel)
        desktop.wait_until(lambda: general_settings().get("Show Week Numbers") == "True",
                           what="Show Week Numbers = True in the settings file")
        desktop.wait_until(lambda: desktop.geometry(panel)[2:] == WIDE_PANEL_SIZE, what="the panel to widen")
        pic = self.picture(panel, expect_ring=True, indent=WEEK_COLUMN)
        self.assertEqual(pic.numbered_weeks(), rows)
        self.assertEqual(pic.filled_cells(), cells)
        self.assertEqual(pic.ring_cell(), cell_of(today.day))

        # Off again: the panel as it always was.
        self.toggle_week_numbers(panel)
        desktop.wait_until(lambda: general_settings().get("Show Week Numbers") == "False",
                           what="Show Week Numbers = False in the settings file")
        desktop.wait_until(lambda: desktop.geometry(panel)[2:] == PANEL_SIZE, what="the panel to narrow")
        self.assert_shows_today(panel, first_weekday=2)

        self.toggle_week_numbers(panel)
        desktop.wait_until(lambda: general_settings().get("Show Week Numbers") == "True",
                           what="Show Week Numbers = True again")
        proc.terminate()
        proc.wait(10)
        self.start_datelet()
        panel = self.open_panel_with_week_numbers()
        pic = self.picture(panel, expect_ring=True, indent=WEEK_COLUMN)
        self.assertEqual(pic.numbered_weeks(), rows)
        self.assertEqual(pic.filled_cells(), cells)

    def test_date_after_2100_is_reported_and_the_tool_keeps_running(self):
        libs = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
        self.assertTrue(libs, "libfaketime (Debian package faketime) is needed")
        proc = self.start(os.path.join(desktop.BIN, "Datelet"),
                          env={"LD_PRELOAD": libs[0], "FAKETIME": "@2101-03-01 12:00:00",
                               "FAKETIME_DONT_FAKE_MONOTONIC": "1"})

        # The message box comes up while the panel loads, before the icon is added and
        # before the splash window.
        def message_box():
            for window in desktop.visible_windows("Datelet"):
                if desktop.geometry(window)[2:] != PANEL_SIZE:
                    return window
            return None
        box = desktop.wait_until(message_box, timeout=15, what="the year-range message")
        self.assertEqual([icon for icon in desktop.tray_icons() if icon[0] == "Datelet"], [])
        desktop.xdotool("windowactivate", "--sync", box, check=False)
        desktop.xdotool("key", "Return")
        desktop.wait_until(lambda: box not in desktop.visible_windows("Datelet"), what="the message box to close")

        datelet_icon()
        self.assertIsNone(proc.poll())
        panel = self.open_panel()
        pic = PanelPicture(panel)
        self.assertEqual(pic.filled_cells(), set())
        self.assertIsNone(pic.ring_cell())
        self.assertIsNone(proc.poll())

    def test_screen_reader_user_walks_the_month_from_the_keyboard(self):
        # British English, so the spoken dates can be written out here.
        env = dict(accessibility.ENV, LANG="en_GB.UTF-8", LC_ALL="en_GB.UTF-8", LANGUAGE="en_GB")
        proc = self.start_datelet(env=env)
        app = accessibility.application("Datelet")
        today = datetime.date.today()

        def spoken_date(day, is_today=False):
            return day.strftime("%A, ") + f"{day.day} " + day.strftime("%B %Y") + (", today" if is_today else "")

        def next_month(day):
            return datetime.date(day.year + (day.month == 12), day.month % 12 + 1, 1)

        with accessibility.EventLog("Datelet") as log:
            panel = self.open_panel()
            desktop.move_pointer(*datelet_icon())  # the pointer away: from here on only keys
            # Tab from the choosers past the buttons into the days: today is spoken.
            since = log.mark()
            for _ in range(5):
                desktop.xdotool("key", "Tab")
                try:
                    event = log.wait_for(lambda e: e.focused and e.role == "table cell", timeout=1.5,
                                         what="a day to be focused", since=since)
                    break
                except AssertionError:
                    continue
            self.assertEqual(event.name, spoken_date(today, is_today=True))
            # (A chooser's name is its entry; its label "Year" comes by a relation, below.)
            self.assertEqual([e.name for e in log.events[since:] if e.focused],
                             [str(today.year), "Previous month", "Next month", today.strftime("%B %Y"),
                              spoken_date(today, is_today=True)])

            # The tree: the month a grouping that answers as a table of 7 columns, the gap
            # before the 1st kept, every day named in full, the buttons and choosers named.
            grid = accessibility.find(app, "panel", today.strftime("%B %Y"))
            table = grid.queryTable()
            self.assertEqual((table.nRows, table.nColumns), (6, 7))
            cells, cell_of = layout(today.year, today.month, 2)
            for k in range(42):
                cell = table.getAccessibleAt(k // 7, k % 7)
                day = k - min(cells) + 1
                expected = spoken_date(today.replace(day=day), day == today.day) if k in cells else ""
                self.assertEqual(cell.name, expected, f"cell {k}")
            self.assertEqual(accessibility.focused(app).name, spoken_date(today, is_today=True))
            for name in ("Previous month", "Next month"):
                accessibility.find(app, "push button", name)
            labels = []
            for box in accessibility.find_all(app, lambda a: accessibility.role(a) == "combo box", skip_cells=True):
                for relation in box.getRelationSet():
                    if relation.getRelationType() == accessibility.pyatspi.RELATION_LABELLED_BY:
                        labels.append(relation.getTarget(0).name)
            self.assertEqual(labels, ["Month", "Year"])

            # Page Down: the next month is announced and its day under the cursor spoken.
            since = log.mark()
            desktop.xdotool("key", "Next")
            following = next_month(today)
            log.wait_for(lambda e: e.announced and e.name == following.strftime("%B %Y"),
                         what="the next month announced", since=since)
            # The same day number, or the month's last day when it is shorter.
            cursor = following.replace(day=min(today.day, calendar.monthrange(following.year, following.month)[1]))
            log.wait_for(lambda e: e.focused and e.name.startswith(cursor.strftime("%A, ")) and
                         e.name.endswith(following.strftime("%B %Y")), what="the cursor's day spoken", since=since)
            self.assertEqual(grid.name, following.strftime("%B %Y"))
            # Page Up and Right: back to this month, then the day after today.
            since = log.mark()
            desktop.xdotool("key", "Prior")
            log.wait_for(lambda e: e.announced and e.name == today.strftime("%B %Y"), what="this month again",
                         since=since)
            since = log.mark()
            desktop.xdotool("key", "Right")
            tomorrow = today + datetime.timedelta(days=1)
            log.wait_for(lambda e: e.focused and e.name == spoken_date(tomorrow), what="tomorrow spoken", since=since)

            print("\nDatelet, spoken:", log.spoken(), flush=True)
            desktop.xdotool("key", "Escape")
            desktop.wait_until(lambda: not self.panel_window(), what="Escape to hide the panel")
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main()
