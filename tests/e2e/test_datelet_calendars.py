"""Datelet showing the user's own calendar files, written by real programs: the Python
icalendar package (a weekly event in another time zone with daylight saving and a day
left out, an event across midnight, an all-day event over several days), the holidays
package (a country's public holidays) and the desktop's calendar server, which writes
its "Personal" calendar itself.

The month shown is March of next year: it never holds today (no ring in the picture),
and in it New York and London change to summer time on different Sundays, so the weekly
event's local time moves twice. Each day is found where the screen reader is told it is
(its cell's extents), so the checks hold at any font size."""

import datetime
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zoneinfo

import accessibility
import calendar_files
from calendar_files import icalendar
import desktop
from evolution_calendar import EvolutionCalendar

LOCAL_ZONE = "Europe/London"
# British English, so the dates can be written out here; a zone with summer time.
ENV = dict(accessibility.ENV, LANG="en_GB.UTF-8", LC_ALL="en_GB.UTF-8", LANGUAGE="en_GB", TZ=LOCAL_ZONE)
HOLIDAYS_COUNTRY = "IE"  # St Patrick's Day, the 17th, is in March every year
# Where the pictures of the panel go when set, for a person to look at.
PICTURES = os.environ.get("TRAYLETS_E2E_PICTURES")


def shown_month():
    return datetime.date.today().year + 1, 3


def read(path):
    with open(path, "rb") as f:
        return f.read()


def long_date(day):
    return day.strftime("%A, ") + f"{day.day} " + day.strftime("%B %Y")


def cell_name(day, lines):
    """What a screen reader is told of a day: its date, its events, how many."""
    if not lines:
        return long_date(day)
    count = "1 event" if len(lines) == 1 else f"{len(lines)} events"
    return ", ".join([long_date(day)] + lines + [count])


def tip(day, lines):
    return "\n".join([long_date(day)] + lines)


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class DayPicture:
    """One screenshot of the panel, read day by day: the ink in a day's cell (what is not
    the calendar's background) falls into blocks of rows, the number first; a bar is a
    solid block below it, apart from it by a clear row."""

    def __init__(self, window, cells):
        self.x, self.y, self.width, self.height = desktop.geometry(window)
        self.raw = subprocess.run(["import", "-window", "root", "-crop",
                                   f"{self.width}x{self.height}+{self.x}+{self.y}", "+repage", "-depth", "8", "rgb:-"],
                                  check=True, capture_output=True, timeout=20).stdout
        self.cells = cells  # {date: (x, y, width, height) on the screen}

    def pixel(self, x, y):
        i = 3 * ((y - self.y) * self.width + (x - self.x))
        return tuple(self.raw[i:i + 3])

    def background(self, day):
        x, y, _, _ = self.cells[day]
        return self.pixel(x + 1, y + 1)

    def ink(self, day):
        """The pixels of a day's cell that stand apart from its background: {(x, y): rgb}."""
        x0, y0, w, h = self.cells[day]
        fill = self.background(day)
        found = {}
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                rgb = self.pixel(x, y)
                if sum(abs(a - b) for a, b in zip(rgb, fill)) > 150:
                    found[(x, y)] = rgb
        return found

    def blocks(self, day):
        """The runs of rows with ink, top to bottom: [(first row, last row, {(x, y): rgb})]."""
        ink = self.ink(day)
        rows = sorted({y for _, y in ink})
        runs = []
        for y in rows:
            if runs and runs[-1][1] == y - 1:
                runs[-1][1] = y
            else:
                runs.append([y, y])
        return [(a, b, {p: c for p, c in ink.items() if a <= p[1] <= b}) for a, b in runs]

    def bar(self, day):
        """The bar under the day's number as {(x, y): rgb}, or None: a solid rectangle of
        at least 4 pixels across, below the number."""
        blocks = self.blocks(day)
        if len(blocks) < 2:
            return None
        top, bottom, ink = blocks[-1]
        xs = [x for x, _ in ink]
        width = max(xs) - min(xs) + 1
        if len(blocks) == 2 and width >= 4 and len(ink) == width * (bottom - top + 1):
            return ink
        return None

    def number(self, day):
        """The pixels of the day's number."""
        return self.blocks(day)[0][2]

    def is_red(self, day):
        """Whether the number is drawn in red: its strongest pixels well redder than grey."""
        ink = self.number(day).values()
        strongest = sorted(ink, key=lambda c: -(c[0] - (c[1] + c[2]) / 2))[:max(3, len(ink) // 4)]
        return all(r - max(g, b) > 60 for r, g, b in strongest)


class DateletCalendarsTest(desktop.DesktopTestCase):
    def setUp(self):
        super().setUp()
        if os.path.exists(desktop.settings_path("Datelet")):
            os.remove(desktop.settings_path("Datelet"))
        self.folder = tempfile.mkdtemp(prefix="calendars.", dir=os.environ["XDG_RUNTIME_DIR"])
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.year, self.month = shown_month()
        self.proc = None

    def path(self, name):
        return os.path.join(self.folder, name)

    def start_with(self, *choices, env=None, open_panel=True):
        """Datelet started with the files chosen in its settings file ((path, holidays)
        each), its panel opened on the month under test. Returns the panel window."""
        calendars = {}
        for i, (path, holidays) in enumerate(choices, 1):
            calendars[f"File {i}"] = path
            if holidays:
                calendars[f"Holidays {i}"] = "True"
        desktop.write_settings("Datelet", {"Calendars": calendars})
        self.proc = self.start(os.path.join(desktop.BIN, "Datelet"), env=dict(ENV, **(env or {})))
        return self.open_month() if open_panel else None

    def open_month(self):
        icon = desktop.tray_icon("Datelet", timeout=15)
        self.app = accessibility.application("Datelet")
        today = datetime.date.today()
        desktop.click(*icon)
        grid = accessibility.find(self.app, "panel", today.strftime("%B %Y"))

        def panel():
            """The tool's window that holds the days (not its splash, not its icon)."""
            e = grid.queryComponent().getExtents(0)
            for w in desktop.visible_windows("Datelet"):
                x, y, width, height = desktop.geometry(w) or (0, 0, 0, 0)
                if x <= e.x and y <= e.y and e.x + e.width <= x + width and e.y + e.height <= y + height:
                    return w
            return None
        window = desktop.wait_until(panel, what="the calendar panel")
        # The month under test, with the panel's own "Next month" button.
        extents = accessibility.find(self.app, "push button", "Next month").queryComponent().getExtents(0)
        for _ in range((self.year - today.year) * 12 + self.month - today.month):
            desktop.click(extents.x + extents.width // 2, extents.y + extents.height // 2)
        title = datetime.date(self.year, self.month, 1).strftime("%B %Y")
        desktop.wait_until(lambda: grid.name == title, what=f"{title} on the panel")
        self.grid = grid
        return window

    def days(self):
        """The month's days with their cells on the accessibility bus: {date: cell}."""
        table = self.grid.queryTable()
        found = {}
        for k in range(table.nRows * table.nColumns):
            cell = table.getAccessibleAt(k // 7, k % 7)
            m = re.match(r"\w+, (\d+) ", cell.name)
            if m:
                found[datetime.date(self.year, self.month, int(m.group(1)))] = cell
        return found

    def names(self):
        return {day: cell.name for day, cell in self.days().items()}

    def expected_names(self, expected):
        return {day: cell_name(day, expected.lines(day)) for day in expected.days}

    def wait_for_names(self, expected, timeout=5):
        """Waits for every day's name to list its events; fails showing the days that differ."""
        want = self.expected_names(expected)
        try:
            desktop.wait_until(lambda: self.names() == want, timeout=timeout, what="the days' names")
        except AssertionError:
            got = self.names()
            self.assertEqual({d: got.get(d) for d in want if got.get(d) != want[d]},
                             {d: want[d] for d in want if got.get(d) != want[d]})

    def picture(self, window, save_as=None):
        cells = {}
        for day, cell in self.days().items():
            e = cell.queryComponent().getExtents(0)  # screen coordinates
            cells[day] = (e.x, e.y, e.width, e.height)
        if PICTURES and save_as:
            os.makedirs(PICTURES, exist_ok=True)
            desktop.run("import", "-window", str(window), os.path.join(PICTURES, save_as))
        return DayPicture(window, cells)

    def assert_marks(self, window, own, holidays=frozenset(), save_as=None):
        """A bar under every day with an event of the user's own files (own), none
        elsewhere; the numbers of the holidays red, the others not. Returns the picture."""
        def wanted():
            pic = self.picture(window, save_as)
            bars = {day for day in own.days if pic.bar(day)}
            red = {day for day in own.days if pic.is_red(day)}
            return pic if (bars, red) == (marked, holidays) else None
        marked = {day for day in own.days if own.lines(day)}
        # The events may still be on their way when the panel opens.
        try:
            return desktop.wait_until(wanted, timeout=5, interval=0.3, what="the marks")
        except AssertionError:
            pic = self.picture(window)
            self.assertEqual(sorted(d.day for d in own.days if pic.bar(d)), sorted(d.day for d in marked),
                             "days with a bar")
            self.assertEqual(sorted(d.day for d in own.days if pic.is_red(d)), sorted(d.day for d in holidays),
                             "days in red")
            raise

    def showing_tips(self):
        """The texts of the tool tips on show, as the accessibility bus tells them."""
        tips = accessibility.find_all(self.app, lambda a: accessibility.role(a) == "tool tip", skip_cells=True)
        return [t.name for t in tips if "showing" in accessibility.states(t)]

    def tool_tip(self, expected_text):
        """Waits for the tool tip showing with that text."""
        try:
            desktop.wait_until(lambda: expected_text in self.showing_tips(), timeout=5, what="the tool tip")
        except AssertionError:
            self.assertEqual(self.showing_tips(), [expected_text])

    def focus_days(self):
        """Tabs into the month's days; gives the day the cursor is on."""
        def focused_day():
            focus = accessibility.focused(self.app)
            return focus if focus is not None and accessibility.role(focus) == "table cell" else None
        for _ in range(6):
            desktop.xdotool("key", "Tab")
            try:
                cell = desktop.wait_until(focused_day, timeout=1, what="a day to be focused")
                break
            except AssertionError:
                continue
        else:
            self.fail("Tab never reached the days")
        return datetime.date(self.year, self.month, int(re.match(r"\w+, (\d+) ", cell.name).group(1)))

    def rest_pointer_on(self, day):
        e = self.days()[day].queryComponent().getExtents(0)
        desktop.move_pointer(e.x + e.width // 2, e.y + e.height // 2)

    def own_and_holidays(self):
        own = calendar_files.write_own_calendar(self.path("mine.ics"), self.year, self.month, LOCAL_ZONE)
        holidays = calendar_files.write_holidays(self.path("holidays.ics"), HOLIDAYS_COUNTRY, self.year, self.month)
        holiday_days = {day for day in holidays.days if holidays.lines(day)}
        self.assertTrue(holiday_days, "a month with public holidays")
        return own, holidays, holiday_days

    def test_events_and_holidays_written_by_real_programs_are_marked_tipped_and_named(self):
        own, holidays, holiday_days = self.own_and_holidays()
        window = self.start_with((self.path("mine.ics"), False), (self.path("holidays.ics"), True))
        both = own.merged(holidays)

        # Every day's name: the weekly event at its local time on either side of each
        # zone's change, not on the day left out; the night's second day without a time;
        # the walk on each of its four days and not its end; the holidays by name.
        self.wait_for_names(both)
        self.assert_marks(window, own, holiday_days, save_as="calendars-default.png")

        # The pointer resting on a day shows its events: the weekly event's last day
        # (after London's change to summer time), the day with most events, a holiday.
        last_call = max(day for day in own.days if any("Team call" in line for line in own.lines(day)))
        busiest = max(both.days, key=lambda day: len(both.lines(day)))
        for day in (last_call, busiest, min(holiday_days)):
            self.rest_pointer_on(day)
            self.tool_tip(tip(day, both.lines(day)))

        # From the keyboard, the pointer away: the day cursor brought onto a day with
        # events shows the same tip, and one step on to a bare day takes it away.
        desktop.move_pointer(0, 0)
        cursor = self.focus_days()
        step = "Right" if busiest > cursor else "Left"
        for _ in range(abs((busiest - cursor).days)):
            desktop.xdotool("key", step)
        desktop.wait_until(lambda: accessibility.focused(self.app).name == cell_name(busiest, both.lines(busiest)),
                           what="the cursor on the busiest day")
        self.tool_tip(tip(busiest, both.lines(busiest)))
        bare = next(d for d in (busiest + datetime.timedelta(days=n) for n in (1, -1, 2, -2, 3, -3))
                    if d in both.days and not both.lines(d))
        step = "Right" if bare > busiest else "Left"
        for _ in range(abs((bare - busiest).days)):
            desktop.xdotool("key", step)
        desktop.wait_until(lambda: not self.showing_tips(), what="the tip to go")

    def test_a_file_saved_again_is_shown_anew_within_two_seconds(self):
        mine = self.path("mine.ics")
        expected = calendar_files.write_own_calendar(mine, self.year, self.month, LOCAL_ZONE)
        window = self.start_with((mine, False))
        self.wait_for_names(expected)

        # Written over in place, as some editors save: an event on the 3rd comes.
        cal = icalendar.Calendar.from_ical(read(mine))
        dentist = datetime.datetime(self.year, self.month, 3, 9, 0, tzinfo=datetime.timezone.utc)
        cal.add_component(calendar_files.event("dentist", "Dentist", dentist, dentist + datetime.timedelta(minutes=30),
                                               location="High Street 4"))
        with open(mine, "wb") as f:
            f.write(cal.to_ical())
        expected.timed(dentist.astimezone(zoneinfo.ZoneInfo(LOCAL_ZONE)), "Dentist, High Street 4")
        self.wait_for_names(expected, timeout=2)
        self.assert_marks(window, expected)

        # Saved as a new file renamed over the old one, as calendar programs save: the
        # night train goes, from both its days.
        cal.subcomponents = [c for c in cal.subcomponents if c.get("uid") != "night-train"]
        calendar_files.save(cal, mine)
        expected = expected.without("Night train")
        self.wait_for_names(expected, timeout=2)
        self.assert_marks(window, expected)

        # Removed, then written anew under the same name, as git checks a file out: the
        # days go bare while it is away, and the walk is gone when it is back.
        os.remove(mine)
        self.wait_for_names(calendar_files.Expected(self.year, self.month), timeout=2)
        cal.subcomponents = [c for c in cal.subcomponents if c.get("uid") != "walking"]
        with open(mine, "wb") as f:
            f.write(cal.to_ical())
        expected = expected.without("Walking holiday")
        self.wait_for_names(expected, timeout=2)
        self.assert_marks(window, expected)

    def test_a_broken_event_is_reported_by_file_and_line_and_the_rest_shown(self):
        mine = self.path("broken.ics")
        expected = calendar_files.write_own_calendar(mine, self.year, self.month, LOCAL_ZONE)
        # The writer lets an event without a start through.
        cal = icalendar.Calendar.from_ical(read(mine))
        cal.subcomponents.insert(2, calendar_files.event("no-start", "Lost event", None))
        calendar_files.save(cal, mine)
        lines = read(mine).decode().split("\r\n")
        line = max(n for n in range(lines.index("UID:no-start")) if lines[n] == "BEGIN:VEVENT") + 1

        self.start_with((mine, False), open_panel=False)
        app = accessibility.application("Datelet")
        box = accessibility.find(app, "alert", "Datelet", timeout=15)
        text = " ".join(a.name for a in accessibility.find_all(box, lambda a: accessibility.role(a) == "label"))
        self.assertIn(mine, text)
        self.assertIn(f"Line {line}: an event without a start", text)
        desktop.answer_dialog("Datelet")

        self.open_month()
        self.wait_for_names(expected)

    def test_the_calendar_servers_own_file_is_shown_and_an_edit_within_two_seconds(self):
        thursdays = calendar_files.weekdays_of(self.year, self.month, 3)

        def choir(title, start, left_out=None):
            """A weekly event in the "Personal" calendar, four Thursdays from the first."""
            first = datetime.datetime.combine(thursdays[0], start)
            lines = ["BEGIN:VEVENT", "UID:choir-practice",
                     f"DTSTART;TZID={LOCAL_ZONE}:{first:%Y%m%dT%H%M%S}",
                     f"DTEND;TZID={LOCAL_ZONE}:{first + datetime.timedelta(hours=1):%Y%m%dT%H%M%S}",
                     "RRULE:FREQ=WEEKLY;COUNT=4", f"SUMMARY:{title}", "LOCATION:Church hall"]
            if left_out:
                lines.append(f"EXDATE;TZID={LOCAL_ZONE}:{datetime.datetime.combine(left_out, start):%Y%m%dT%H%M%S}")
            expected = calendar_files.Expected(self.year, self.month)
            for day in thursdays[:4]:
                if day != left_out:
                    expected.timed(datetime.datetime.combine(day, start), f"{title}, Church hall")
            return "\r\n".join(lines + ["END:VEVENT", ""]), expected

        with EvolutionCalendar(self.path("server"), os.environ["XDG_RUNTIME_DIR"]) as server:
            event, expected = choir("Choir", datetime.time(19, 0))
            self.assertIn("created", server.save(event, zone=LOCAL_ZONE))
            window = self.start_with((server.path, False))
            self.wait_for_names(expected)
            self.assert_marks(window, expected)

            # Moved to half past, renamed, and the second week called off, while Datelet runs.
            event, expected = choir("Choir rehearsal", datetime.time(19, 30), left_out=thursdays[1])
            self.assertIn("modified", server.save(event, zone=LOCAL_ZONE))
            self.assertIn(b"SUMMARY:Choir rehearsal", read(server.path))
            self.wait_for_names(expected, timeout=2)
            self.assert_marks(window, expected)

    def test_in_a_dark_palette_and_at_24_points_the_bars_and_holidays_stand_out(self):
        own, holidays, holiday_days = self.own_and_holidays()
        both = own.merged(holidays)
        conf = os.path.join(os.environ["XDG_CONFIG_HOME"], "qt6ct", "qt6ct.conf")
        os.makedirs(os.path.dirname(conf), exist_ok=True)
        self.addCleanup(os.remove, conf)
        # The desktop's palette and font size, as the qt6ct theme gives them.
        for colours, points in (("darker", 9), (None, 24), ("darker", 24)):
            with self.subTest(colours=colours, points=points):
                with open(conf, "w", encoding="utf-8") as f:
                    f.write("[Appearance]\nstyle=Fusion\n")
                    if colours:
                        f.write(f"custom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/{colours}.conf\n")
                    f.write(f'[Fonts]\ngeneral="Sans Serif,{points},-1,5,400,0,0,0,0,0,0,0,0,0,0,1"\n')
                try:
                    window = self.start_with((self.path("mine.ics"), False), (self.path("holidays.ics"), True),
                                             env={"QT_QPA_PLATFORMTHEME": "qt6ct"})
                    self.wait_for_names(both)
                    pic = self.assert_marks(window, own, holiday_days,
                                            save_as=f"calendars-{colours or 'default'}-{points}pt.png")
                    # Against the calendar's own fill: the bar at 3:1 at least, as a mark
                    # must be, and the holiday's red at 3:1 too, so it reads as a number.
                    for day in both.days:
                        fill = pic.background(day)
                        bar = pic.bar(day)
                        if bar:
                            self.assertGreaterEqual(min(contrast(c, fill) for c in bar.values()), 3.0, f"bar of {day}")
                        if day in holiday_days:
                            strongest = max(contrast(c, fill) for c in pic.number(day).values())
                            self.assertGreaterEqual(strongest, 3.0, f"number of {day}")
                finally:
                    if self.proc:
                        self.proc.kill()
                        self.proc.wait(10)


if __name__ == "__main__":
    unittest.main()
