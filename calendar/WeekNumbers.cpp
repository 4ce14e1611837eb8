#include "WeekNumbers.h"

#include "MonthLayout.h"

namespace WeekNumbers {

namespace {

// Days since 1 January of the year 1, a Monday in the Gregorian reckoning.
long serialOf(int year, int month, int day)
{
    const long y = year - 1;
    long days = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += MonthLayout::daysInMonth(year, m);
    return days + day - 1;
}

// 1 = Monday ... 7 = Sunday.
int isoWeekdayOf(long serial)
{
    return static_cast<int>(serial % 7) + 1;
}

// The ISO week of a day given by its serial, whose calendar year is nearYear or next to it.
int isoWeekOfSerial(long serial, int nearYear)
{
    // An ISO week belongs to the year its Thursday falls in; week 1 is the one holding
    // that year's first Thursday.
    const long thursday = serial - isoWeekdayOf(serial) + 4;
    int year = nearYear + 1;
    while (serialOf(year, 1, 1) > thursday)
        --year;
    return static_cast<int>((thursday - serialOf(year, 1, 1)) / 7) + 1;
}

} // namespace

int isoWeek(int year, int month, int day)
{
    return isoWeekOfSerial(serialOf(year, month, day), year);
}

int weekOfRow(int year, int month, int day, int firstWeekday)
{
    // Seven days split between at most two ISO weeks, each part unbroken: the part that
    // holds the row's middle day holds four or more of them.
    const int column = (MonthLayout::weekdayOf(year, month, day) - firstWeekday + 7) % 7;
    return isoWeekOfSerial(serialOf(year, month, day) - column + 3, year);
}

std::array<int, Rows> monthRows(int year, int month, int firstWeekday)
{
    const MonthLayout::Month layout = MonthLayout::layMonth(year, month, firstWeekday);
    std::array<int, Rows> weeks{};
    for (int row = 0; row < Rows; ++row) {
        // Any day of the month in the row names it; the first one will do.
        for (int column = 0; column < MonthLayout::Columns; ++column) {
            const int day = layout.dayOfCell(row * MonthLayout::Columns + column);
            if (day != 0) {
                weeks[row] = weekOfRow(year, month, day, firstWeekday);
                break;
            }
        }
    }
    return weeks;
}

} // namespace WeekNumbers
