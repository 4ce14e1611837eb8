/*
 * Gregorian arithmetic and the grid's geometry in twips. layMonth puts day 1 in a cell by
 * comparing its weekday, from weekdayOf, with the first weekday, and takes the month's length from
 * daysInMonth. The rect functions place cells, headings and the week column from fixed origins:
 * 240 across, 600 down for the headings and 840 for the first row of days, with everything right
 * of the week column moved right by the indent.
 */
#include "MonthLayout.h"

namespace MonthLayout {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return day >= 1 && day <= daysInMonth(year, month);
}

int weekdayOf(int year, int month, int day)
{
    // Days since 1 January of the year 1, which was a Monday in the Gregorian reckoning.
    const long y = year - 1;
    long days = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += daysInMonth(year, m);
    days += day - 1;
    // days % 7 is 0 on a Monday, so the +1 makes Monday 2 and Sunday 1; 1 January of year 1 gives
    // days 0 and weekday 2.
    return static_cast<int>((days + 1) % 7) + 1;
}

int weekdayOfColumn(int column, int firstWeekday)
{
    return (firstWeekday - 1 + column) % 7 + 1;
}

int Month::dayOfCell(int cell) const
{
    const int day = cell - firstCell + 1;
    return day >= 1 && day <= length ? day : 0;
}

Month layMonth(int year, int month, int firstWeekday)
{
    // Day 1 on a Wednesday (4) with Sunday first (1) gives (4 - 1 + 7) % 7 = 3; with Monday first
    // (2) it gives 2. The +7 keeps the result from going negative.
    return {(weekdayOf(year, month, 1) - firstWeekday + 7) % 7, daysInMonth(year, month)};
}

TwipsRect weekdayRect(int column, int indent)
{
    return {240 + indent + CellPitchX * column, 600, CellWidth, CellHeight};
}

TwipsRect dayCellRect(int cell, int indent)
{
    // Cell 9 at indent 0 is column 2, row 1: left 240 + 960 = 1200, top 840 + 240 = 1080.
    return {240 + indent + CellPitchX * (cell % Columns), 840 + CellPitchY * (cell / Columns), CellWidth, CellHeight};
}

TwipsRect ringRect(int cell, int indent)
{
    const TwipsRect c = dayCellRect(cell, indent);
    return {c.left + (c.width - RingWidth) / 2, c.top, RingWidth, RingHeight};
}

TwipsRect calendarRect(int indent)
{
    return {CalendarRect.left, CalendarRect.top, CalendarRect.width + indent, CalendarRect.height};
}

TwipsRect weekHeadingRect()
{
    return {240, 600, WeekColumnWidth + CellWidth - CellPitchX, CellHeight};
}

TwipsRect weekCellRect(int row)
{
    return {240, 840 + CellPitchY * row, WeekColumnWidth + CellWidth - CellPitchX, CellHeight};
}

} // namespace MonthLayout
