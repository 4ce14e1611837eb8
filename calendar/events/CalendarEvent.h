#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct _icaltimezone;
class CalendarZones;

// How a repeating event repeats: its rule in iCalendar's own words, its first start in
// the wall-clock time of its zone (where the rule counts its steps, so that a weekly
// 9 o'clock meeting stays at 9 across daylight-saving changes), and the starts it adds
// and leaves out, in the event's own units (see CalendarEvent).
struct Recurrence {
    QByteArray rule;
    QByteArray wallStart;
    _icaltimezone *zone = nullptr;
    // Owns the zone when it came from the file rather than from the built-in zones.
    std::shared_ptr<const CalendarZones> zones;
    std::vector<qint64> added;
    std::vector<qint64> excluded;
    // A date left out of a timed event: every start on that local day goes.
    std::vector<qint64> excludedDays;
};

// One event as read from a calendar file. An all-day event runs from day `start` up to,
// not including, day `end`, as Julian day numbers; a timed event from second `start` to
// second `end` since the epoch (a time without a zone is the user's own local time).
struct CalendarEvent {
    QString title;
    QString location;
    bool allDay = false;
    qint64 start = 0;
    qint64 end = 0;
    // Null for an event that happens once.
    std::shared_ptr<const Recurrence> recurrence;
    // The line of the file where the event begins.
    int line = 0;
};
