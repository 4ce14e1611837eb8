#pragma once

#include "IcsReader.h"
#include "MonthEvents.h"

#include <QString>

// The part of the calendar that reads iCalendar files and expands their events, as a
// table of functions. The program loads it from a module of its own the first time the
// user has calendars to read, so that libical costs no memory to those who have none;
// tests, the fuzzer and the benchmark link it directly.
struct CalendarReading {
    IcsReader *(*open)(QByteArray text);
    bool (*readSome)(IcsReader *reader, int events);
    CalendarRead (*take)(IcsReader *reader);
    void (*close)(IcsReader *reader);
    MonthDays (*eventsOfMonth)(const std::vector<CalendarSource> &sources, int year, int month);
};

// The table: from the module, or linked in; null when the module cannot be loaded, with
// the reason in calendarReadingError().
const CalendarReading *calendarReading();
QString calendarReadingError();

// The table of the functions themselves, in the library that links libical.
const CalendarReading &linkedCalendarReading();
