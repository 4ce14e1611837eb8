#include "MonthEvents.h"

#include "IcalTime.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

// However a rule is written, expanding it for one month stops after this many steps (a
// daily rule with a count reaches 270 years on), and all the rules of a month together
// after four times as many: a second or so for a file made to hold the window up.
constexpr int MostSteps = 100000;
constexpr int MostStepsForAMonth = 4 * MostSteps;

bool contains(const std::vector<qint64> &list, qint64 value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::vector<qint64> occurrences(const CalendarEvent &event, qint64 from, qint64 to, int limit, int *steps)
{
    int ownSteps = MostSteps;
    int &budget = steps ? *steps : ownSteps;
    std::vector<qint64> starts;
    const Recurrence *recurrence = event.recurrence.get();
    const qint64 length = event.end - event.start;
    // An occurrence counts when it reaches into the window; one of no length when it starts there.
    const auto reaches = [&](qint64 start) { return start < to && start + std::max<qint64>(length, 1) > from; };
    const auto excluded = [&](qint64 start) {
        if (contains(recurrence->excluded, start))
            return true;
        if (recurrence->excludedDays.empty() || event.allDay)
            return false;
        return contains(recurrence->excludedDays, QDateTime::fromSecsSinceEpoch(start).date().toJulianDay());
    };
    const auto take = [&](qint64 start) {
        if (static_cast<int>(starts.size()) < limit && reaches(start) && !excluded(start) && !contains(starts, start))
            starts.push_back(start);
    };
    if (!recurrence) {
        if (reaches(event.start))
            starts.push_back(event.start);
        return starts;
    }

    icaltimetype wallStart = icaltime_from_string(recurrence->wallStart.constData());
    icalrecurrencetype rule = icalrecurrencetype_from_string(recurrence->rule.constData());
    const auto unitsOf = [&](const icaltimetype &time) {
        return event.allDay ? IcalTime::julianDayOf(time) : IcalTime::secondsOf(time, recurrence->zone);
    };
    if (recurrence->rule.isEmpty() || rule.freq == ICAL_NO_RECURRENCE || icaltime_is_null_time(wallStart)) {
        take(event.start);
    } else if (icalrecur_iterator *iterator = icalrecur_iterator_new(rule, wallStart)) {
        // Without a count, the rule can start at the window rather than at the first start.
        const qint64 windowStart = from - length - 1;
        if (rule.count == 0 && windowStart > event.start) {
            const icaltimetype at = event.allDay ? IcalTime::dateOf(windowStart)
                                                 : IcalTime::wallTimeOf(windowStart, recurrence->zone);
            icalrecur_iterator_set_start(iterator, at);
        }
        for (int step = 0; step < MostSteps && budget > 0 && static_cast<int>(starts.size()) < limit; ++step) {
            --budget;
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next) || !icaltime_is_valid_time(next))
                break;
            const qint64 start = unitsOf(next);
            if (start >= to)
                break;
            take(start);
        }
        icalrecur_iterator_free(iterator);
    }
    for (qint64 added : recurrence->added)
        take(added);
    std::sort(starts.begin(), starts.end());
    return starts;
}

MonthDays eventsOfMonth(const std::vector<CalendarSource> &sources, int year, int month)
{
    MonthDays days;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return days;
    const QDate last = first.addMonths(1).addDays(-1);
    const qint64 firstDay = first.toJulianDay(), lastDay = last.toJulianDay();
    const qint64 from = first.startOfDay().toSecsSinceEpoch();
    const qint64 to = first.addMonths(1).startOfDay().toSecsSinceEpoch();

    const auto putAllDay = [&](const CalendarEvent &event, qint64 start, bool holiday) {
        const qint64 end = start + std::max<qint64>(event.end - event.start, 1);
        for (qint64 day = std::max(start, firstDay); day < end && day <= lastDay; ++day)
            days[day - firstDay].push_back({true, QTime(), event.title, event.location, holiday});
    };
    const auto putTimed = [&](const CalendarEvent &event, qint64 start, bool holiday) {
        const qint64 end = start + std::max<qint64>(event.end - event.start, 0);
        const QDateTime starts = QDateTime::fromSecsSinceEpoch(start);
        const qint64 startDay = starts.date().toJulianDay();
        // An event that ends at midnight does not reach into the next day.
        const qint64 endDay = end > start ? QDateTime::fromSecsSinceEpoch(end - 1).date().toJulianDay() : startDay;
        for (qint64 day = std::max(startDay, firstDay); day <= endDay && day <= lastDay; ++day) {
            const bool onStartDay = day == startDay;
            days[day - firstDay].push_back(
                {!onStartDay, onStartDay ? starts.time() : QTime(), event.title, event.location, holiday});
        }
    };

    int steps = MostStepsForAMonth;
    for (const CalendarSource &source : sources) {
        if (!source.events)
            continue;
        for (const CalendarEvent &event : *source.events) {
            const qint64 windowFrom = event.allDay ? firstDay : from;
            const qint64 windowTo = event.allDay ? lastDay + 1 : to;
            if (!event.recurrence && (event.start >= windowTo || std::max(event.end, event.start + 1) <= windowFrom))
                continue;
            for (qint64 start : occurrences(event, windowFrom, windowTo, 5000, &steps)) {
                if (event.allDay)
                    putAllDay(event, start, source.holidays);
                else
                    putTimed(event, start, source.holidays);
            }
        }
    }
    for (auto &day : days)
        std::stable_sort(day.begin(), day.end(), [](const DayEvent &a, const DayEvent &b) {
            if (a.allDay != b.allDay)
                return a.allDay;
            return a.start < b.start;
        });
    return days;
}
