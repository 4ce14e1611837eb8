#include "MonthEvents.h"

#include "IcalTime.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

// However a rule is written, expanding it for one month stops after this many steps (a
// daily rule with a count reaches 270 years on), and all the rules of a month together
// after four times as many: a second or so for a file made to hold the window up.
constexpr int MostSteps = 100000;
constexpr int MostStepsForAMonth = 4 * MostSteps;

std::vector<qint64> sorted(std::vector<qint64> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

bool contains(const std::vector<qint64> &sortedList, qint64 value)
{
    return std::binary_search(sortedList.begin(), sortedList.end(), value);
}

// libical finds a rule's starts by looking at every moment of its frequency (every
// second of FREQ=SECONDLY) from where it begins and keeping the ones its BY parts allow;
// it looks on until a start is found or the rule's end, years ahead, in one call. So that
// no rule keeps it looking for long, the rule is given the window's end as its end, and
// a rule with BY parts that would have it look at more moments than the steps it may
// take is not expanded (it shows at its first start alone).
qint64 secondsPerMoment(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return 60;
    case ICAL_HOURLY_RECURRENCE: return 3600;
    case ICAL_DAILY_RECURRENCE: return 86400;
    case ICAL_WEEKLY_RECURRENCE: return 7 * 86400;
    case ICAL_MONTHLY_RECURRENCE: return 28 * 86400;
    default: return 365 * 86400;
    }
}

bool hasByParts(const icalrecurrencetype &rule)
{
    const short *const parts[] = {rule.by_second,    rule.by_minute,   rule.by_hour,    rule.by_day,  rule.by_month_day,
                                  rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos};
    return std::any_of(std::begin(parts), std::end(parts),
                       [](const short *part) { return part[0] != ICAL_RECURRENCE_ARRAY_MAX; });
}

int count(const short *part, int size)
{
    int n = 0;
    while (n < size && part[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// Whether BYSETPOS can pick anything: libical searches up to the year 2582 for a set
// large enough when none of its positions can be reached (the 31st Monday of a month).
// A set holds at most the days a period offers, by BYDAY or BYMONTHDAY, times the times.
bool setPositionsReachable(const icalrecurrencetype &rule)
{
    const int positions = count(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    if (positions == 0)
        return true;
    qint64 days = 1;
    const int weekdays = count(rule.by_day, ICAL_BY_DAY_SIZE), monthDays = count(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (rule.freq == ICAL_YEARLY_RECURRENCE)
        days = 366;
    else if (rule.freq == ICAL_MONTHLY_RECURRENCE)
        days = 31;
    else if (rule.freq == ICAL_WEEKLY_RECURRENCE)
        days = 7;
    if (weekdays > 0)
        days = std::min<qint64>(days, weekdays * (rule.freq == ICAL_YEARLY_RECURRENCE ? 53 : 5));
    if (monthDays > 0)
        days = std::min<qint64>(days, monthDays * (rule.freq == ICAL_YEARLY_RECURRENCE ? 12 : 1));
    const qint64 largest = days * std::max(1, count(rule.by_hour, ICAL_BY_HOUR_SIZE))
                           * std::max(1, count(rule.by_minute, ICAL_BY_MINUTE_SIZE))
                           * std::max(1, count(rule.by_second, ICAL_BY_SECOND_SIZE));
    for (int n = 0; n < positions; ++n)
        if (std::abs(rule.by_set_pos[n]) <= largest)
            return true;
    return false;
}

// Whether any BYMONTHDAY falls in any month the rule allows: libical searches centuries
// for the 30th of February.
bool monthDaysReachable(const icalrecurrencetype &rule)
{
    const int monthDays = count(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (monthDays == 0)
        return true;
    int longest = 0; // the longest month the rule allows (February: 29 days)
    const int months = count(rule.by_month, ICAL_BY_MONTH_SIZE);
    for (int n = 0; n < std::max(months, 1); ++n) {
        const int month = months == 0 ? 1 : icalrecurrencetype_month_month(rule.by_month[n]);
        longest = std::max(longest, month == 2 ? 29 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31);
    }
    for (int n = 0; n < monthDays; ++n)
        if (rule.by_month_day[n] != 0 && std::abs(rule.by_month_day[n]) <= longest)
            return true;
    return false;
}

// Ends the rule at `end` unless it ends sooner (their zones aside: `end` has a margin).
void endBy(icalrecurrencetype &rule, icaltimetype end)
{
    const auto fields = [](const icaltimetype &t) {
        return std::make_tuple(t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
                               t.is_date ? 0 : t.second);
    };
    if (icaltime_is_null_time(rule.until) || fields(rule.until) > fields(end))
        rule.until = end;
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
    if (!recurrence) {
        if (reaches(event.start))
            starts.push_back(event.start);
        return starts;
    }
    // A rule can give thousands of starts for a month: each one is looked up, not searched for.
    const std::vector<qint64> excludedStarts = sorted(recurrence->excluded);
    const std::vector<qint64> excludedDays = sorted(recurrence->excludedDays);
    const auto excluded = [&](qint64 start) {
        if (contains(excludedStarts, start))
            return true;
        if (excludedDays.empty() || event.allDay)
            return false;
        return contains(excludedDays, QDateTime::fromSecsSinceEpoch(start).date().toJulianDay());
    };
    // Starts are kept in order and once each; a rule gives them in order, so each one
    // usually goes at the end.
    const auto take = [&](qint64 start) {
        if (static_cast<int>(starts.size()) >= limit || !reaches(start) || excluded(start))
            return;
        const auto at = std::lower_bound(starts.begin(), starts.end(), start);
        if (at == starts.end() || *at != start)
            starts.insert(at, start);
    };

    icaltimetype wallStart = icaltime_from_string(recurrence->wallStart.constData());
    icalrecurrencetype rule = icalrecurrencetype_from_string(recurrence->rule.constData());
    const auto unitsOf = [&](const icaltimetype &time) {
        return event.allDay ? IcalTime::julianDayOf(time) : IcalTime::secondsOf(time, recurrence->zone);
    };
    // Without a count, the rule can start at the window rather than at the first start.
    const qint64 windowStart = from - length - 1;
    const bool fromWindow = rule.count == 0 && windowStart > event.start;
    const qint64 moments = ((to - (fromWindow ? windowStart : event.start)) * (event.allDay ? 86400 : 1))
                           / (secondsPerMoment(rule.freq) * std::max<short>(rule.interval, 1));
    const bool tooLong = hasByParts(rule) && moments > std::min(MostSteps, budget);
    if (hasByParts(rule) && !tooLong)
        budget -= static_cast<int>(moments);
    // Two days' margin past the window's end, whatever the zones.
    endBy(rule, event.allDay ? IcalTime::dateOf(to + 2) : IcalTime::wallTimeOf(to + 2 * 86400, recurrence->zone));

    icalrecur_iterator *iterator = nullptr;
    if (recurrence->rule.isEmpty() || rule.freq == ICAL_NO_RECURRENCE || icaltime_is_null_time(wallStart) || tooLong
        || !setPositionsReachable(rule) || !monthDaysReachable(rule)) {
        take(event.start);
    } else if ((iterator = icalrecur_iterator_new(rule, wallStart))) {
        if (fromWindow) {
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
    // The rule's calendar scale (RSCALE) is a copy of its own that libical hands over.
    free(rule.rscale);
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
