"""Calendar files written by real programs' libraries, as users have them: the Python
icalendar package (recurring events in a time zone with daylight saving, an event
across midnight, an all-day event over several days) and the holidays package (a
country's public holidays, written through icalendar).

Each writer also gives what the days should hold: {date: [(sort key, line)]}, where the
line is as a tip shows it and the key puts all-day lines first, then timed ones by their
local start. The local times come from Python's own time-zone data (zoneinfo), not from
the program under test."""

import datetime
import os
import re
import sys
import zoneinfo

try:
    import icalendar
    import holidays
except ImportError:  # a Python of its own (pyenv, a virtual environment): Debian's packages
    sys.path.append("/usr/lib/python3/dist-packages")
    import icalendar
    import holidays

import pytz  # icalendar 4 writes a datetime's zone as TZID from a pytz zone

PRODID = "-//traylets tests//calendar writer//EN"


def month_days(year, month):
    first = datetime.date(year, month, 1)
    following = datetime.date(year + (month == 12), month % 12 + 1, 1)
    return [first + datetime.timedelta(days=n) for n in range((following - first).days)]


def new_york_zone():
    """America/New_York as a VTIMEZONE, with the rules in force since 2007 (the second
    Sunday of March to the first Sunday of November), as calendar programs write it."""
    zone = icalendar.Timezone()
    zone.add("tzid", "America/New_York")
    daylight = icalendar.TimezoneDaylight()
    daylight.add("dtstart", datetime.datetime(2007, 3, 11, 2, 0))
    daylight.add("rrule", {"freq": "yearly", "bymonth": 3, "byday": "2SU"})
    daylight.add("tzoffsetfrom", datetime.timedelta(hours=-5))
    daylight.add("tzoffsetto", datetime.timedelta(hours=-4))
    daylight.add("tzname", "EDT")
    standard = icalendar.TimezoneStandard()
    standard.add("dtstart", datetime.datetime(2007, 11, 4, 2, 0))
    standard.add("rrule", {"freq": "yearly", "bymonth": 11, "byday": "1SU"})
    standard.add("tzoffsetfrom", datetime.timedelta(hours=-4))
    standard.add("tzoffsetto", datetime.timedelta(hours=-5))
    standard.add("tzname", "EST")
    zone.add_component(daylight)
    zone.add_component(standard)
    return zone


def new_calendar():
    cal = icalendar.Calendar()
    cal.add("prodid", PRODID)
    cal.add("version", "2.0")
    return cal


def event(uid, summary, start, end=None, location=None, **more):
    e = icalendar.Event()
    e.add("uid", uid)
    e.add("dtstamp", datetime.datetime(2026, 1, 1, tzinfo=pytz.utc))
    e.add("summary", summary)
    if start is not None:
        e.add("dtstart", start)
    if end is not None:
        e.add("dtend", end)
    if location:
        e.add("location", location)
    for key, value in more.items():
        e.add(key, value)
    return e


def save(cal, path):
    """Writes the file as editors save: a new file renamed over the old one."""
    with open(path + ".new", "wb") as f:
        f.write(cal.to_ical())
    os.replace(path + ".new", path)


def short_time(t):
    return f"{t.hour:02d}:{t.minute:02d}"


class Expected:
    """What each day of a month should list, filled in as events are written."""

    def __init__(self, year, month):
        self.year, self.month = year, month
        self.days = {day: [] for day in month_days(year, month)}

    def all_day(self, day, line):
        if day in self.days:
            self.days[day].append(((0, ""), line))

    def timed(self, local_start, line):
        day = local_start.date()
        if day in self.days:
            self.days[day].append(((1, short_time(local_start)), f"{short_time(local_start)} {line}"))

    def without(self, title):
        """The same, less the lines of the events with that title."""
        rest = Expected(self.year, self.month)
        for day, entries in self.days.items():
            rest.days[day] = [(key, line) for key, line in entries
                              if not re.fullmatch(r"(\d\d:\d\d )?" + re.escape(title) + "(, .*)?", line)]
        return rest

    def lines(self, day):
        return [line for _, line in sorted(self.days[day], key=lambda entry: entry[0])]

    def merged(self, other):
        both = Expected(self.year, self.month)
        for day in both.days:
            both.days[day] = self.days[day] + other.days[day]
        return both


def weekdays_of(year, month, weekday):
    """The month's days that fall on a weekday (Monday = 0)."""
    return [d for d in month_days(year, month) if d.weekday() == weekday]


def write_own_calendar(path, year, month, local_zone):
    """The user's own calendar for a month, as a program built on icalendar writes it:

    - "Team call" on Tuesdays at 10:00 New York time, weekly from the month's first
      Tuesday for six weeks, with its third Tuesday left out (EXDATE); in March the two
      zones change to summer time on different Sundays, so the local time moves;
    - "Night train" from 22:30 on the 11th to 06:15 on the 12th, in UTC;
    - "Walking holiday", all day from the 20th to the 23rd (its end, the 24th, excluded).

    Returns what each day should list in local_zone (a zoneinfo name)."""
    here = zoneinfo.ZoneInfo(local_zone)
    new_york = pytz.timezone("America/New_York")
    expected = Expected(year, month)
    cal = new_calendar()
    cal.add_component(new_york_zone())

    tuesdays = weekdays_of(year, month, 1)
    first = new_york.localize(datetime.datetime.combine(tuesdays[0], datetime.time(10, 0)))
    left_out = new_york.localize(datetime.datetime.combine(tuesdays[2], datetime.time(10, 0)))
    cal.add_component(event("team-call", "Team call", first, first + datetime.timedelta(minutes=45),
                            location="Room 2", rrule={"freq": "weekly", "count": 6}, exdate=left_out))
    for n in range(6):
        day = tuesdays[0] + datetime.timedelta(weeks=n)
        if day != tuesdays[2]:
            start = datetime.datetime.combine(day, datetime.time(10, 0), zoneinfo.ZoneInfo("America/New_York"))
            expected.timed(start.astimezone(here), "Team call, Room 2")

    night = datetime.datetime(year, month, 11, 22, 30, tzinfo=pytz.utc)
    cal.add_component(event("night-train", "Night train", night, night + datetime.timedelta(hours=7, minutes=45)))
    local_night = night.astimezone(here)
    expected.timed(local_night, "Night train")
    expected.all_day(local_night.date() + datetime.timedelta(days=1), "Night train")

    walk = datetime.date(year, month, 20)
    cal.add_component(event("walking", "Walking holiday", walk, walk + datetime.timedelta(days=4)))
    for n in range(4):
        expected.all_day(walk + datetime.timedelta(days=n), "Walking holiday")

    save(cal, path)
    return expected


def write_holidays(path, country, year, month):
    """The country's public holidays of the year from the holidays package, each an
    all-day event. Returns what the month's days should list."""
    expected = Expected(year, month)
    cal = new_calendar()
    for day, name in sorted(getattr(holidays, country)(years=year).items()):
        cal.add_component(event(f"{country}-{day.isoformat()}", name, day, day + datetime.timedelta(days=1),
                                transp="TRANSPARENT"))
        expected.all_day(day, name)
    save(cal, path)
    return expected
