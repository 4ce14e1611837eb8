// libFuzzer entry over reading a calendar file: arbitrary bytes are read as an iCalendar
// file a few events at a time, as the tool reads the files the user chose, and one
// month is laid out from what was read: the month the first event starts in, moved on
// by up to two years with the input's length, so that repeating events are expanded far
// from their start (December 2026 when nothing was read). The user's zone has daylight
// saving. Any crash, hang, sanitizer report or a result that breaks the reader's
// promises is a finding: problems in line order, events that end after they start and
// a month whose days hold only its own days' events, in their order.

#include "IcsReader.h"
#include "MonthEvents.h"

#include <libical/ical.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

void checkMonth(const std::vector<CalendarEvent> &events, int year, int month)
{
    const MonthDays days = eventsOfMonth({{&events, false}}, year, month);
    const int length = QDate(year, month, 1).daysInMonth();
    for (int d = 0; d < 31; ++d) {
        if (d >= length && !days[d].empty())
            std::abort();
        for (size_t i = 1; i < days[d].size(); ++i) {
            const DayEvent &before = days[d][i - 1], &after = days[d][i];
            if ((!before.allDay && after.allDay) || (!before.allDay && after.start < before.start))
                std::abort();
        }
    }
}

// The month the first event starts in, moved on by the input's length, within 1900-2100.
QDate derivedMonth(const std::vector<CalendarEvent> &events, size_t size)
{
    QDate start(2026, 12, 1);
    if (!events.empty()) {
        const CalendarEvent &event = events.front();
        start = event.allDay ? QDate::fromJulianDay(event.start) : QDateTime::fromSecsSinceEpoch(event.start).date();
    }
    start = QDate(std::clamp(start.year(), 1900, 2100), start.month(), 1).addMonths(static_cast<int>(size % 25));
    return start.year() > 2100 ? QDate(2100, 12, 1) : start;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A zone with daylight saving, as the tests use.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    IcsReader reader(bytes);
    while (!reader.readSome(3)) {
    }
    const CalendarRead read = reader.take();

    const qsizetype lines = bytes.count('\n') + 1;
    for (size_t i = 0; i < read.problems.size(); ++i) {
        const CalendarProblem &problem = read.problems[i];
        if (problem.line < 1 || problem.line > lines || problem.what.isEmpty()
            || (i > 0 && problem.line < read.problems[i - 1].line))
            std::abort();
    }
    for (const CalendarEvent &event : read.events) {
        if (event.line < 1 || event.line > lines || event.end < event.start || (event.allDay && event.end == event.start))
            std::abort();
        if (event.title.contains(QLatin1Char('\n')) || event.location.contains(QLatin1Char('\n')))
            std::abort();
    }

    const QDate derived = derivedMonth(read.events, size);
    checkMonth(read.events, derived.year(), derived.month());

    // libical keeps its recent temporary strings in a ring; emptying it after each input
    // keeps the leak check from running (and scanning the heap) after every one.
    icalmemory_free_ring();
    return 0;
}
