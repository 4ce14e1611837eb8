/*
 * Builds once, then shares, the table whose calls open, step, empty and delete an IcsReader and
 * gather a month's events.
 */
#include "CalendarReading.h"

const CalendarReading &linkedCalendarReading()
{
    static const CalendarReading table{
        [](QByteArray text) { return new IcsReader(std::move(text)); },
        [](IcsReader *reader, int events) { return reader->readSome(events); },
        [](IcsReader *reader) { return reader->take(); },
        [](IcsReader *reader) { delete reader; },
        &eventsOfMonth,
    };
    return table;
}
