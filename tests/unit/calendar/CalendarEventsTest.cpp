/*
 * Tests that iCalendar text is read into events and laid out on the days of a month as a user in
 * Berlin sees them, and that the texts for a day's events are written right. IcsReader::read turns
 * a whole file into events plus a list of problems, each with a line number. eventsOfMonth spreads
 * those events over the days of one month, and occurrences expands a single event within a step
 * budget that the caller passes in. The helpers wrap bare property lines in VEVENT and VCALENDAR
 * blocks, and monthSummary flattens a month into one string that the tables compare against. Every
 * expected time depends on the Berlin zone that the global environment sets before any test runs.
 */
#include "DayEventTexts.h"
#include "IcsReader.h"
#include "MonthEvents.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <ctime>

namespace {

// The user lives in Berlin: the times below are read as a person there sees them.
class BerlinTime : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Local times, and floating times with no zone, are read in this zone. For example, 08:00
        // UTC on 25 December is 09:00 in Berlin's winter time, UTC+1.
        setenv("TZ", "Europe/Berlin", 1);
        // tzset makes the C library read TZ again. Without this call, conversions to local time
        // could keep the zone the process started with.
        tzset();
    }
};
// Registering at namespace scope runs during static initialisation, before the tests start.
// GoogleTest takes ownership of the environment, and the pointer is kept only so that the call has
// somewhere to go.
const auto *const berlin = ::testing::AddGlobalTestEnvironment(new BerlinTime);

// Adds the header lines a calendar needs and its END line around the body. The lines end in CRLF,
// as iCalendar writes them.
QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Wraps property lines in a VEVENT and gives the event a UID made from the hash of its lines.
QByteArray event(const QByteArray &lines)
{
    // Rows whose lines begin with UID: keep their own UID, so that a recurring event and its
    // RECURRENCE-ID override can share one. Otherwise equal lines get equal UIDs, and different
    // lines almost always get different ones.
    const QByteArray uid = lines.startsWith("UID:") ? QByteArray() : "UID:" + QByteArray::number(qHash(lines)) + "\r\n";
    return "BEGIN:VEVENT\r\n" + uid + lines + "END:VEVENT\r\n";
}

// A month's events as "day" for an all-day event, "day hh:mm" for a timed one, in order.
QString monthSummary(const CalendarRead &read, int year, int month)
{
    // The result is indexed by day of month minus one.
    const MonthDays days = eventsOfMonth({{&read.events, false}}, year, month);
    QStringList shown;
    // All 31 slots are read for every month. An entry marked all-day prints only its day number,
    // so a three-day all-day event reads "24, 25, 26", and a timed event shows as "day hh:mm".
    for (int d = 0; d < 31; ++d)
        for (const DayEvent &e : days[d])
            shown << (e.allDay ? QString::number(d + 1) : QStringLiteral("%1 %2").arg(d + 1).arg(e.start.toString(u"hh:mm")));
    // A month with no entries gives the empty string, which the rows expect with "".
    return shown.join(QStringLiteral(", "));
}

// New York's zone as a calendar program writes it: daylight time from the second Sunday
// of March, 8 March 2026, three weeks before Berlin's, 29 March 2026.
const QByteArray NewYork = "BEGIN:VTIMEZONE\r\nTZID:Eastern Standard Time\r\n"
                           "BEGIN:STANDARD\r\nDTSTART:16011104T020000\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\n"
                           "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
                           "BEGIN:DAYLIGHT\r\nDTSTART:16010311T020000\r\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"
                           "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

} // namespace

// Times in other zones are turned into Berlin's. A New York 09:00 in December, with no zone
// definition in the file, is 14:00 UTC and so 15:00 in Berlin. In the weekly New York row, 2 March
// is 09:00 at -5, which is 15:00 in Berlin. From 9 March it is 09:00 at -4, which is 13:00 UTC and
// 14:00 in Berlin. On 30 March Berlin is on summer time, so 13:00 UTC is 15:00 again.
TEST(CalendarEvents, EventsFallOnTheUsersLocalDaysForTheMonthShown)
{
    // Each row gives a trace name, the calendar body, the year and month to show, and the summary
    // expected. In the Restless row only the yearly rule counts, with +0500 from 2024, once the
    // hourly rule is dropped. Its 10:00 is then 05:00 UTC and 06:00 in Berlin. In the COUNT=3 row
    // starting 30 November, the occurrences fall on 30 November and on 1 and 2 December, so
    // December shows only "1, 2".
    const struct {
        const char *name;
        QByteArray body;
        int year, month;
        const char *expected;
    } table[] = {
        {"UTC time in Berlin's winter time", event("DTSTART:20261225T080000Z\r\nDTEND:20261225T090000Z\r\nSUMMARY:x\r\n"), 2026, 12, "25 09:00"},
        {"a named zone without its definition", event("DTSTART;TZID=America/New_York:20261210T090000\r\nSUMMARY:x\r\n"), 2026, 12, "10 15:00"},
        {"a floating time is the user's own", event("DTSTART:20261210T100000\r\nSUMMARY:x\r\n"), 2026, 12, "10 10:00"},
        {"all-day over three days, the end left out", event("DTSTART;VALUE=DATE:20261224\r\nDTEND;VALUE=DATE:20261227\r\n"), 2026, 12, "24, 25, 26"},
        {"all-day with no end is one day", event("DTSTART;VALUE=DATE:20261224\r\n"), 2026, 12, "24"},
        {"all-day across the month's start", event("DTSTART;VALUE=DATE:20261130\r\nDTEND;VALUE=DATE:20261202\r\n"), 2026, 12, "1"},
        {"all-day across the month's end", event("DTSTART;VALUE=DATE:20261130\r\nDTEND;VALUE=DATE:20261202\r\n"), 2026, 11, "30"},
        {"across midnight: the first day", event("DTSTART:20261231T220000\r\nDTEND:20270101T020000\r\n"), 2026, 12, "31 22:00"},
        {"across midnight: the next day, with no time", event("DTSTART:20261231T220000\r\nDTEND:20270101T020000\r\n"), 2027, 1, "1"},
        {"ending at midnight stays on its day", event("DTSTART:20261230T220000\r\nDTEND:20261231T000000\r\n"), 2026, 12, "30 22:00"},
        {"a duration instead of an end", event("DTSTART:20261230T220000\r\nDURATION:PT3H\r\n"), 2026, 12, "30 22:00, 31"},
        {"weekly from a year before", event("DTSTART;TZID=Europe/Berlin:20260105T090000\r\nRRULE:FREQ=WEEKLY\r\n"), 2026, 12, "7 09:00, 14 09:00, 21 09:00, 28 09:00"},
        {"weekly, daylight saving in New York before Berlin",
         NewYork + event("DTSTART;TZID=Eastern Standard Time:20260302T090000\r\nRRULE:FREQ=WEEKLY\r\n"), 2026, 3,
         "2 15:00, 9 14:00, 16 14:00, 23 14:00, 30 15:00"},
        {"a zone rule that changes it every hour is dropped; its first change stays",
         "BEGIN:VTIMEZONE\r\nTZID:Restless\r\n"
         "BEGIN:STANDARD\r\nDTSTART:20240101T000000\r\nRRULE:FREQ=YEARLY\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\n"
         "BEGIN:DAYLIGHT\r\nDTSTART:20231231T000000\r\nRRULE:FREQ=HOURLY\r\nTZOFFSETFROM:+0500\r\nTZOFFSETTO:+0300\r\nEND:DAYLIGHT\r\n"
         "END:VTIMEZONE\r\n"
             + event("DTSTART;TZID=Restless:20261210T100000\r\n"),
         2026, 12, "10 06:00"},
        {"every second of each Saturday is more than a month may look through: the first start alone",
         event("DTSTART:20261201T090000\r\nRRULE:FREQ=SECONDLY;BYDAY=SA\r\n"), 2026, 12, "1 09:00"},
        {"hourly on a weekday of another month: looked for up to the month's end only",
         event("DTSTART:20261201T090000\r\nRRULE:FREQ=HOURLY;BYMONTH=10;BYDAY=-1SU\r\n"), 2026, 12, ""},
        {"the 31st weekday of a month never comes: the first start alone",
         event("DTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=31\r\n"), 2026, 12, "1"},
        {"the 30th of February every month never comes: the first start alone",
         event("DTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30\r\n"), 2026, 12, "1"},
        {"the last weekday of each month", event("DTSTART;VALUE=DATE:20261130\r\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\n"), 2026, 12, "31"},
        {"the last Friday of each month", event("DTSTART;VALUE=DATE:20260130\r\nRRULE:FREQ=MONTHLY;BYDAY=-1FR\r\n"), 2026, 12, "25"},
        {"the 31st skips short months", event("DTSTART;VALUE=DATE:20260131\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\n"), 2026, 11, ""},
        {"the 31st in a long month", event("DTSTART;VALUE=DATE:20260131\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\n"), 2026, 12, "31"},
        {"yearly on New Year's Eve, far ahead", event("DTSTART;VALUE=DATE:19991231\r\nRRULE:FREQ=YEARLY\r\n"), 2100, 12, "31"},
        {"yearly on New Year's Day, across the year", event("DTSTART;VALUE=DATE:20000101\r\nRRULE:FREQ=YEARLY\r\n"), 2027, 1, "1"},
        {"29 February in a leap year", event("DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29\r\n"), 2028, 2, "29"},
        {"29 February in a common year", event("DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29\r\n"), 2027, 2, ""},
        {"daily since 1990, seen in 2100", event("DTSTART:19900101T070000\r\nRRULE:FREQ=DAILY\r\n"), 2100, 2,
         "1 07:00, 2 07:00, 3 07:00, 4 07:00, 5 07:00, 6 07:00, 7 07:00, 8 07:00, 9 07:00, 10 07:00, 11 07:00, 12 07:00, 13 07:00, 14 07:00, "
         "15 07:00, 16 07:00, 17 07:00, 18 07:00, 19 07:00, 20 07:00, 21 07:00, 22 07:00, 23 07:00, 24 07:00, 25 07:00, 26 07:00, 27 07:00, 28 07:00"},
        {"a count that starts the month before", event("DTSTART;VALUE=DATE:20261130\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"), 2026, 12, "1, 2"},
        {"until the middle of the month", event("DTSTART:20261130T090000\r\nRRULE:FREQ=WEEKLY;UNTIL=20261215T000000Z\r\n"), 2026, 12, "7 09:00, 14 09:00"},
        {"a date left out", event("DTSTART:20261201T090000\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEXDATE:20261203T090000\r\n"), 2026, 12,
         "1 09:00, 2 09:00, 4 09:00, 5 09:00"},
        {"several dates left out on one line", event("DTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEXDATE;VALUE=DATE:20261202,20261204\r\n"), 2026, 12,
         "1, 3, 5"},
        {"dates left out, given out of order", event("DTSTART;VALUE=DATE:20261201\r\nRRULE:FREQ=DAILY;COUNT=6\r\nEXDATE;VALUE=DATE:20261205,20261202\r\nEXDATE;VALUE=DATE:20261203\r\n"), 2026, 12,
         "1, 4, 6"},
        {"a date added that the rule gives too shows once", event("DTSTART;VALUE=DATE:20261207\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nRDATE;VALUE=DATE:20261221,20261214\r\n"), 2026, 12,
         "7, 14, 21"},
        {"a date added", event("DTSTART;VALUE=DATE:20261207\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nRDATE;VALUE=DATE:20261220\r\n"), 2026, 12, "7, 14, 20"},
        {"dates alone, with no rule", event("DTSTART;VALUE=DATE:20261201\r\nRDATE;VALUE=DATE:20261210,20261220\r\n"), 2026, 12, "1, 10, 20"},
        {"one occurrence moved to another day",
         event("UID:m\r\nDTSTART:20261207T090000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:x\r\n")
             + event("UID:m\r\nRECURRENCE-ID:20261214T090000\r\nDTSTART:20261215T100000\r\nSUMMARY:x\r\n"),
         2026, 12, "7 09:00, 15 10:00, 21 09:00"},
        {"one occurrence cancelled",
         event("UID:c\r\nDTSTART:20261207T090000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n")
             + event("UID:c\r\nRECURRENCE-ID:20261214T090000\r\nDTSTART:20261214T090000\r\nSTATUS:CANCELLED\r\n"),
         2026, 12, "7 09:00, 21 09:00"},
        {"a cancelled event", event("DTSTART:20261210T100000\r\nSTATUS:CANCELLED\r\n"), 2026, 12, ""},
        {"an end before the start keeps the start", event("DTSTART:20261210T100000\r\nDTEND:20261209T100000\r\n"), 2026, 12, "10 10:00"},
        {"all-day first, then by time", event("DTSTART:20261210T100000\r\n") + event("DTSTART:20261210T080000\r\n")
             + event("DTSTART;VALUE=DATE:20261210\r\n"), 2026, 12, "10, 10 08:00, 10 10:00"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // The whole file is read at once. Problems are collected rather than thrown, so a good
        // file must give an empty list.
        const CalendarRead read = IcsReader::read(calendar(row.body));
        // GoogleTest builds the streamed message only when the check fails, that is when problems
        // is not empty, so front() is never reached on an empty list.
        EXPECT_TRUE(read.problems.empty()) << read.problems.front().what.toStdString();
        EXPECT_EQ(monthSummary(read, row.year, row.month).toStdString(), row.expected);
    }
}

TEST(CalendarEvents, TitlesAndLocationsAreReadWithTheirEscapesUndone)
{
    // "\\," and "\\;" are iCalendar escapes for a comma and a semicolon. The line that starts with
    // a space continues the LOCATION line: the space is dropped and nothing is put in its place,
    // which gives "gardenDOOR 2". The bytes before "\\;" read as UTF-8 give the é in the expected
    // text.
    const CalendarRead read = IcsReader::read(calendar(
        event("DTSTART:20261225T090000\r\nSUMMARY:Lunch\\, then a walk\r\nLOCATION:Caf\xC3\xA9\\; "
              "garden\r\n DOOR 2\r\n")));
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].title, QStringLiteral("Lunch, then a walk"));
    EXPECT_EQ(read.events[0].location, QStringLiteral(u"Café; gardenDOOR 2"));
}

TEST(CalendarEvents, BadFilesGiveWhatCanBeReadAndNameTheFirstBadLine)
{
    const QByteArray good = event("DTSTART;VALUE=DATE:20261225\r\nSUMMARY:good\r\n");
    const struct {
        const char *name;
        QByteArray text;
        size_t events;
        int line; // of the first problem; 0 for none
    } table[] = {
        {"an empty file", "", 0, 1},
        {"not a calendar", "hello, world\n", 0, 1},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, 1},
        {"cut short inside an event", calendar(good).left(200) + "BEGIN:VEVENT\r\nDTSTART:2026", 1, 10},
        {"an event never closed before the next", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20261201T100000\r\n" + good + "END:VCALENDAR\r\n", 1, 2},
        {"an event with no start", calendar(good + event("SUMMARY:no start\r\n")), 1, 9},
        {"a start that is not a date", calendar(event("DTSTART:tomorrow\r\n") + good), 1, 4},
        {"the 30th of February", calendar(good + event("DTSTART;VALUE=DATE:20260230\r\nRRULE:FREQ=YEARLY\r\n")), 1, 9},
        {"a line with no value", calendar(good + event("DTSTART:20261210T100000\r\nthis is not a property\r\n")), 2, 9},
        {"a rule that means nothing", calendar(event("DTSTART:20261210T100000\r\nRRULE:FREQ=SOMETIMES;COUNT=x\r\n")), 1, 4},
        {"Unix line ends and lower case are fine", QByteArray("begin:vcalendar\nbegin:vevent\ndtstart;value=date:20261225\nend:vevent\nend:vcalendar\n"), 1, 0},
        {"a byte-order mark is fine", "\xEF\xBB\xBF" + calendar(good), 1, 0},
    };
    // The rows show that a bad event is dropped while the events around it are kept. The "line
    // with no value" row keeps both events, so an unknown line alone does not drop its event.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const CalendarRead read = IcsReader::read(row.text);
        EXPECT_EQ(read.events.size(), row.events);
        if (row.line == 0) {
            EXPECT_TRUE(read.problems.empty());
        } else {
            // This stops the test before front() is called on an empty list.
            ASSERT_FALSE(read.problems.empty());
            EXPECT_EQ(read.problems.front().line, row.line) << read.problems.front().what.toStdString();
        }
        // Whatever was read can be shown.
        monthSummary(read, 2026, 12);
    }
}

// Each of the 200 rules has a COUNT, so its occurrences must be walked from 1900. With 100,000,000
// one-second steps, each ends about three years later, long before 2026. The month must still come
// out, holding only the all-day event on the 25th.
TEST(CalendarEvents, RulesThatRepeatEndlesslyStopAtALimitForTheMonth)
{
    // Rules with a count cannot start at the month: a file of many such rules shares one
    // budget of steps for the month, and the month is still laid out.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += event("UID:" + QByteArray::number(i) + "\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY;COUNT=100000000\r\n");
    const CalendarRead counted = IcsReader::read(calendar(many + event("DTSTART;VALUE=DATE:20261225\r\n")));
    // 200 counted events plus the all-day one.
    ASSERT_EQ(counted.events.size(), 201u);
    EXPECT_EQ(monthSummary(counted, 2026, 12), QStringLiteral("25"));

    // A rule with no end and no count, starting in 1900 and repeating every second.
    const CalendarRead read = IcsReader::read(calendar(event("DTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n")));
    ASSERT_EQ(read.events.size(), 1u);
    const MonthDays days = eventsOfMonth({{&read.events, false}}, 2026, 12);
    size_t shown = 0;
    for (const auto &day : days)
        shown += day.size();
    // The endless rule must give at least one entry for December 2026, yet no more than 5000,
    // however many seconds the month holds.
    EXPECT_GT(shown, 0u);
    EXPECT_LE(shown, 5000u);
}

TEST(CalendarEvents, ARuleCountsItsStepsOffTheBudgetItIsGiven)
{
    // A count has to be walked from the first start: this one never reaches December 2026.
    const CalendarRead read =
        IcsReader::read(calendar(event("DTSTART:19000101T000000Z\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n")));
    ASSERT_EQ(read.events.size(), 1u);
    // Berlin midnight at the start of 1 December and at the start of 1 January, in epoch seconds.
    const qint64 from = QDate(2026, 12, 1).startOfDay().toSecsSinceEpoch();
    const qint64 to = QDate(2027, 1, 1).startOfDay().toSecsSinceEpoch();
    // The budget is passed by pointer and counted down. Walking from 1900 uses all 300 steps
    // without reaching December, so the result is empty and the budget is left at 0.
    int steps = 300;
    EXPECT_TRUE(occurrences(read.events[0], from, to, 5000, &steps).empty());
    EXPECT_EQ(steps, 0);
}

TEST(CalendarEvents, ADaysTipListsEightEventsThenHowManyMore)
{
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    // The first field is allDay and the second is the start time, as monthSummary reads them. Here
    // the event is an all-day one with no time and no location.
    std::vector<DayEvent> events{{true, QTime(), QStringLiteral("Christmas Day"), QString(), true}};
    // The tip is the locale's long date on the first line, then one line for each event.
    EXPECT_EQ(DayEventTexts::dayTip(locale, QDate(2026, 12, 25), events),
              QStringLiteral("Friday, 25 December 2026\nChristmas Day"));
    EXPECT_EQ(DayEventTexts::spokenEvents(locale, events), QStringLiteral(", Christmas Day, 1 event"));
    // With no events the spoken text is empty, with no count.
    EXPECT_EQ(DayEventTexts::spokenEvents(locale, {}), QString());

    // Adds ten timed events, from 08:30 to 17:30, so there are 11 events in all. Only the 08:30
    // one has a location.
    for (int hour = 8; hour < 18; ++hour)
        events.push_back({false, QTime(hour, 30), QStringLiteral("Call"), hour == 8 ? QStringLiteral("Room 4") : QString(), false});
    const QStringList lines = DayEventTexts::dayTip(locale, QDate(2026, 12, 25), events).split(u'\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], QStringLiteral("08:30 Call, Room 4"));
    EXPECT_EQ(lines[8], QStringLiteral("14:30 Call"));
    EXPECT_EQ(lines[9], QStringLiteral("and 3 more"));
    // The spoken text also stops after eight events, but its total still counts all 11.
    EXPECT_TRUE(DayEventTexts::spokenEvents(locale, events).endsWith(QStringLiteral("and 3 more, 11 events")));
    // Times without seconds, also where the locale's short form has them.
    EXPECT_EQ(DayEventTexts::eventLine(QLocale::c(), events[1]), QStringLiteral("08:30 Call, Room 4"));
}
