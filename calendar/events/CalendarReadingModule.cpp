// The module the calendar loads when it has calendar files to read.
#include "CalendarReading.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const CalendarReading *trayletsCalendarReading()
{
    return &linkedCalendarReading();
}
