/*
 * Tests the day cursor of the calendar grid. after moves a date by a key, a day or a week at a
 * time or to the month's first or last day, and stops at 1 January 1900 and 31 December 2100.
 * dayIn keeps a day number when a month has that day, or otherwise gives the month's last day.
 * dayName builds a cell's name from the locale's long date, adding the given word for today.
 */
#include "DayCursor.h"

#include <gtest/gtest.h>

using DayCursor::Key;

TEST(DayCursor, KeysMoveByDaysAndWeeksAcrossMonthsInsideTheRange)
{
    // Each row gives a start date, a key, and the date expected. Moving down from 28 December 2100
    // would reach 4 January 2101, so the cursor stops at 31 December 2100. Moving up from 5
    // January 1900 would reach 29 December 1899, so it stops at 1 January 1900.
    const struct {
        const char *name;
        QDate from;
        Key key;
        QDate to;
    } table[] = {
        {"left", QDate(2026, 3, 18), Key::Left, QDate(2026, 3, 17)},
        {"right", QDate(2026, 3, 18), Key::Right, QDate(2026, 3, 19)},
        {"up a week", QDate(2026, 3, 18), Key::Up, QDate(2026, 3, 11)},
        {"down a week", QDate(2026, 3, 18), Key::Down, QDate(2026, 3, 25)},
        {"left from the 1st into the month before", QDate(2026, 3, 1), Key::Left, QDate(2026, 2, 28)},
        {"down from the last week into the next month", QDate(2026, 3, 28), Key::Down, QDate(2026, 4, 4)},
        {"up into the year before", QDate(2027, 1, 3), Key::Up, QDate(2026, 12, 27)},
        {"leap day", QDate(2000, 2, 28), Key::Right, QDate(2000, 2, 29)},
        {"home: the month's first day", QDate(2026, 3, 18), Key::MonthStart, QDate(2026, 3, 1)},
        {"end: the month's last day", QDate(2026, 2, 10), Key::MonthEnd, QDate(2026, 2, 28)},
        {"end of a leap February", QDate(2000, 2, 1), Key::MonthEnd, QDate(2000, 2, 29)},
        {"left stops at the first day of 1900", QDate(1900, 1, 1), Key::Left, QDate(1900, 1, 1)},
        {"up stops at the first day of 1900", QDate(1900, 1, 5), Key::Up, QDate(1900, 1, 1)},
        {"down stops at the last day of 2100", QDate(2100, 12, 28), Key::Down, QDate(2100, 12, 31)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DayCursor::after(row.from, row.key), row.to);
    }
}

TEST(DayCursor, DayKeepsItsNumberOrTakesTheLastOfAShorterMonth)
{
    // 1900 is not a leap year, since it is divisible by 100 but not by 400, so 29 becomes 28. 2000
    // is a leap year, so 30 becomes 29.
    EXPECT_EQ(DayCursor::dayIn(15, 2026, 4), 15);
    EXPECT_EQ(DayCursor::dayIn(31, 2026, 4), 30);
    EXPECT_EQ(DayCursor::dayIn(31, 2026, 2), 28);
    EXPECT_EQ(DayCursor::dayIn(30, 2000, 2), 29);
    EXPECT_EQ(DayCursor::dayIn(29, 1900, 2), 28);
}

TEST(DayCursor, CellNamesAreTheLongDateAndTodaySaysSo)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // When the third argument is true, the fourth is added after a comma. When it is false, the
    // long date stands alone.
    EXPECT_EQ(DayCursor::dayName(british, QDate(2026, 12, 14), false, "today"), "Monday, 14 December 2026");
    EXPECT_EQ(DayCursor::dayName(british, QDate(2026, 3, 18), true, "today"), "Wednesday, 18 March 2026, today");
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(DayCursor::dayName(german, QDate(2026, 12, 14), true, "heute"), "Montag, 14. Dezember 2026, heute");
}

