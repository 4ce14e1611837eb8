// The calendar reading linked straight in, for tests.
#include "CalendarReading.h"

const CalendarReading *calendarReading()
{
    return &linkedCalendarReading();
}

QString calendarReadingError()
{
    return QString();
}
