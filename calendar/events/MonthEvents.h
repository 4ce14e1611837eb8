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
// `from` (all-day: Julian days; timed: seconds since the epoch). At most `limit`. Each
// step of the rule costs libical a few microseconds: one event takes at most
// MostStepsPerEvent of them, and no more than `*stepsLeft` when given, which it lowers.
constexpr int MostStartsPerEvent = 5000;
constexpr int MostStepsPerEvent = 20000;
std::vector<qint64> occurrences(const CalendarEvent &event, qint64 from, qint64 to, int limit = MostStartsPerEvent,
                                int *stepsLeft = nullptr);

// However many repeating events a file holds, laying out one month takes at most this
// many steps of their rules (a few tenths of a second): a file of events that repeat
// every second is cut short rather than holding up the window.
constexpr int MostStepsPerMonth = 100000;
