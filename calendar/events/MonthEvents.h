#pragma once

#include "CalendarEvent.h"

#include <QTime>

#include <array>
#include <vector>

// One event as it shows on one day of the month on show.
struct DayEvent {
    // An all-day event, or the second and later days of a timed one that runs across
    // midnight: no time is shown.
    bool allDay = false;
    // The start in the user's local time, for a timed event on its first day.
    QTime start;
    QString title;
    QString location;
    bool holiday = false;
};

// The events of one calendar file, and whether its days are public holidays.
struct CalendarSource {
    const std::vector<CalendarEvent> *events = nullptr;
    bool holidays = false;
};

// Member d - 1 holds day d's events: all-day ones first, then by start time.
using MonthDays = std::array<std::vector<DayEvent>, 31>;

// The events of every source that fall on the days of one month, in the user's local
// time, with repeating events expanded for that month only.
MonthDays eventsOfMonth(const std::vector<CalendarSource> &sources, int year, int month);

// The starts of one repeating event that begin before `to`, for events that reach past
// `from` (all-day: Julian days; timed: seconds since the epoch). At most `limit`; the
// rule takes at most `steps` steps, which are counted off (a month's expansion shares
// one budget, so that no file of rules, however written, holds the window up for long).
std::vector<qint64> occurrences(const CalendarEvent &event, qint64 from, qint64 to, int limit = 5000,
                                int *steps = nullptr);
