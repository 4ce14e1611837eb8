#include "MonthLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace MonthLayout;

namespace {

struct MonthCase {
    const char *name;
    int year;
    int month;
    int firstWeekday;
    int firstCell;
    int length;
};

const MonthCase monthCases[] = {
    // 1 January 1900 was a Monday.
    {"January1900_Monday", 1900, 1, 2, 0, 31},
    {"January1900_Sunday", 1900, 1, 1, 1, 31},
    // Century years are leap years only when divisible by 400.
    {"February1900", 1900, 2, 2, 3, 28},
    {"February2000", 2000, 2, 2, 1, 29},
    {"February2100", 2100, 2, 2, 0, 28},
    // 1 October 2000 was a Sunday: the last column on a Monday week, the first on a Sunday week.
    {"October2000_Monday", 2000, 10, 2, 6, 31},
    {"October2000_Sunday", 2000, 10, 1, 0, 31},
    {"October2000_Saturday", 2000, 10, 7, 1, 31},
    {"December2100", 2100, 12, 2, 2, 31},
};

class MonthTable : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthTable, DayOneCellAndLength)
{
    const MonthCase &c = GetParam();
    const Month m = layMonth(c.year, c.month, c.firstWeekday);
    EXPECT_EQ(m.firstCell, c.firstCell);
    EXPECT_EQ(m.length, c.length);
    // Cells before day 1 and after the last day stay empty; the rest count up by one.
    for (int cell = 0; cell < CellCount; ++cell) {
        SCOPED_TRACE(cell);
        const int expected = cell >= c.firstCell && cell < c.firstCell + c.length ? cell - c.firstCell + 1 : 0;
        EXPECT_EQ(m.dayOfCell(cell), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Months, MonthTable, ::testing::ValuesIn(monthCases),
                         [](const auto &row) { return std::string(row.param.name); });

// Every month of the range, every first weekday, against the standard library's calendar.
TEST(MonthLayout, AllMonthsFrom1900To2100AgreeWithTheStandardCalendar)
{
    using namespace std::chrono;
    int months = 0;
    for (int y = FirstYear; y <= LastYear; ++y) {
        for (unsigned mo = 1; mo <= 12; ++mo) {
            SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(mo));
            const year_month ym{year{y}, month{mo}};
            const unsigned expectedLength = static_cast<unsigned>((ym / last).day());
            const unsigned sundayBased = weekday{sys_days{ym / 1}}.c_encoding(); // 0 = Sunday
            for (int first = 1; first <= 7; ++first) {
                const Month m = layMonth(y, static_cast<int>(mo), first);
                ASSERT_EQ(m.length, static_cast<int>(expectedLength));
                ASSERT_EQ(m.firstCell, (static_cast<int>(sundayBased) + 1 - first + 7) % 7);
                // The heading over day 1's column is day 1's weekday.
                ASSERT_EQ(weekdayOfColumn(m.firstCell % Columns, first), static_cast<int>(sundayBased) + 1);
                // Six weeks always hold the month.
                ASSERT_LE(m.cellOfDay(m.length), CellCount - 1);
            }
            ASSERT_TRUE(isValidDate(y, static_cast<int>(mo), static_cast<int>(expectedLength)));
            ASSERT_FALSE(isValidDate(y, static_cast<int>(mo), static_cast<int>(expectedLength) + 1));
            ++months;
        }
    }
    EXPECT_EQ(months, 2412);
}

TEST(MonthLayout, HeadingsRunFromTheFirstWeekdayAndWrap)
{
    EXPECT_EQ(weekdayOfColumn(0, 2), 2);
    EXPECT_EQ(weekdayOfColumn(6, 2), 1); // Monday week ends on Sunday
    EXPECT_EQ(weekdayOfColumn(0, 7), 7);
    EXPECT_EQ(weekdayOfColumn(1, 7), 1); // Saturday is followed by Sunday
    for (int w = 1; w <= 7; ++w)
        EXPECT_EQ(isoWeekday(w), w == 1 ? 7 : w - 1);
}

TEST(MonthLayout, GeometryInTwips)
{
    EXPECT_EQ(weekdayRect(0), (TwipsRect{240, 600, 495, 255}));
    EXPECT_EQ(weekdayRect(6), (TwipsRect{3120, 600, 495, 255}));
    EXPECT_EQ(dayCellRect(0), (TwipsRect{240, 840, 495, 255}));
    EXPECT_EQ(dayCellRect(9), (TwipsRect{1200, 1080, 495, 255}));
    EXPECT_EQ(dayCellRect(41), (TwipsRect{3120, 2040, 495, 255}));
    // The ring sits 60 twips into its cell, level with the cell's top.
    EXPECT_EQ(ringRect(9), (TwipsRect{1260, 1080, 375, 225}));
}

TEST(MonthLayout, WeekColumnPushesTheGridRightByItsWidth)
{
    const int indent = WeekColumnWidth;
    EXPECT_EQ(weekHeadingRect(), (TwipsRect{240, 600, 375, 255}));
    EXPECT_EQ(weekCellRect(5), (TwipsRect{240, 2040, 375, 255}));
    EXPECT_EQ(weekdayRect(0, indent), (TwipsRect{600, 600, 495, 255}));
    EXPECT_EQ(dayCellRect(41, indent), (TwipsRect{3480, 2040, 495, 255}));
    EXPECT_EQ(ringRect(9, indent), (TwipsRect{1620, 1080, 375, 225}));
    // A week cell overlaps the first day of its row as days overlap each other.
    EXPECT_EQ(weekCellRect(1).left + weekCellRect(1).width - dayCellRect(7, indent).left, CellWidth - CellPitchX);
    // The backdrop keeps its margin of 120 right of the last column.
    const TwipsRect backdrop = calendarRect(indent);
    EXPECT_EQ(backdrop.left + backdrop.width, dayCellRect(6, indent).left + CellWidth + 120);
    EXPECT_EQ(calendarRect(0), CalendarRect);
}

} // namespace
