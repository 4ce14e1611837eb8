#include "MonthLayout.h"
#include "WeekNumbers.h"

#include <QDate>
#include <QMap>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace WeekNumbers;

namespace {

constexpr int Sunday = 1;
constexpr int Monday = 2;
constexpr int Saturday = 7;

// The number of the row holding a date, with the week starting on Monday, Sunday and
// Saturday. A row that starts on Sunday or Saturday takes the ISO week holding most of it.
TEST(WeekNumbers, RowsAtTheYearBoundariesAndTheEndsOfTheRange)
{
    const struct {
        const char *name;
        int year, month, day;
        int monday, sunday, saturday;
    } table[] = {
        // 2020 had 53 ISO weeks; its last one runs Monday 28 December to Sunday 3 January.
        {"Thursday 2020-12-31", 2020, 12, 31, 53, 53, 53},
        {"Saturday 2021-01-02: a Saturday row is mostly the new week", 2021, 1, 2, 53, 53, 1},
        {"Sunday 2021-01-03: Sunday and Saturday rows are mostly the new week", 2021, 1, 3, 53, 1, 1},
        {"Monday 2021-01-04", 2021, 1, 4, 1, 1, 1},
        {"Monday 2026-12-28: week 53 again", 2026, 12, 28, 53, 53, 53},
        {"Sunday 2027-01-03: still week 53 of 2026", 2027, 1, 3, 53, 1, 1},
        // 1 January 1900 was a Monday; the Sunday and Saturday rows begin in 1899.
        {"Monday 1900-01-01", 1900, 1, 1, 1, 1, 1},
        // 31 December 2100 is a Friday in week 52; the Sunday row runs on into 2101.
        {"Friday 2100-12-31", 2100, 12, 31, 52, 52, 52},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isoWeek(row.year, row.month, row.day), row.monday);
        EXPECT_EQ(weekOfRow(row.year, row.month, row.day, Monday), row.monday);
        EXPECT_EQ(weekOfRow(row.year, row.month, row.day, Sunday), row.sunday);
        EXPECT_EQ(weekOfRow(row.year, row.month, row.day, Saturday), row.saturday);
    }
}

TEST(WeekNumbers, December2026WithMondayFirstShowsWeeks49To53)
{
    EXPECT_EQ(monthRows(2026, 12, Monday), (std::array<int, Rows>{49, 50, 51, 52, 53, 0}));
    // January 1900 with Tuesday first: its top row runs from Tuesday 26 December 1899 and
    // holds only 1 January, so it is week 52 of 1899.
    EXPECT_EQ(monthRows(1900, 1, 3), (std::array<int, Rows>{52, 1, 2, 3, 4, 5}));
}

// Every row of every month from 1900 to 2100, with every first weekday, against the
// rule counted out by hand with Qt's ISO weeks: the week that holds most of the row's days.
TEST(WeekNumbers, EveryRowIsTheIsoWeekHoldingMostOfItsDays)
{
    for (int year = MonthLayout::FirstYear; year <= MonthLayout::LastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int first = 1; first <= 7; ++first) {
                SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month) + " first weekday " +
                             std::to_string(first));
                const MonthLayout::Month layout = MonthLayout::layMonth(year, month, first);
                const std::array<int, Rows> weeks = monthRows(year, month, first);
                const QDate gridStart = QDate(year, month, 1).addDays(-layout.firstCell);
                for (int row = 0; row < Rows; ++row) {
                    QMap<int, int> daysInWeek;
                    bool holdsDayOfMonth = false;
                    for (int column = 0; column < 7; ++column) {
                        const QDate date = gridStart.addDays(7 * row + column);
                        ++daysInWeek[date.weekNumber()];
                        holdsDayOfMonth = holdsDayOfMonth || date.month() == month;
                    }
                    int expected = 0;
                    for (auto it = daysInWeek.begin(); it != daysInWeek.end() && holdsDayOfMonth; ++it) {
                        if (it.value() >= 4)
                            expected = it.key();
                    }
                    ASSERT_EQ(weeks[row], expected) << "row " << row;
                }
            }
        }
    }
}

} // namespace
