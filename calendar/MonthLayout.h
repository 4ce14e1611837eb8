#pragma once

// Where the days of one month fall on the calendar's grid of six weeks, and where the
// grid's pieces sit on the panel. Pure arithmetic on Gregorian dates, no Qt.
//
// Weekdays are numbered 1 = Sunday ... 7 = Saturday. The grid has 42 cells, numbered
// row by row from the top left; column 0 is the chosen first day of the week.
namespace MonthLayout {

constexpr int FirstYear = 1900;
constexpr int LastYear = 2100;
constexpr int Columns = 7;
constexpr int CellCount = 42;

// Geometry on the panel, in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

constexpr TwipsRect CalendarRect{120, 480, 3615, 1815};
constexpr int CellWidth = 495;
constexpr int CellHeight = 255;
constexpr int CellPitchX = 480;
constexpr int CellPitchY = 240;
constexpr int RingWidth = 375;
constexpr int RingHeight = 225;

// With week numbers shown, their column stands left of the first weekday's, and the
// calendar with everything on it, and the choosers and buttons above it, move right by
// its width; the panel grows by as much. An indent of 0 is the calendar without it.
constexpr int WeekColumnWidth = 360;

bool isLeapYear(int year);
// 28 to 31; 0 for a month number outside 1 to 12.
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);
// The weekday (1 = Sunday ... 7 = Saturday) of a valid date, year 1 or later.
int weekdayOf(int year, int month, int day);

// The weekday shown in a column when the week starts on firstWeekday.
int weekdayOfColumn(int column, int firstWeekday);
// The same weekday numbered 1 = Monday ... 7 = Sunday, as locales and QDate count.
inline int isoWeekday(int weekday) { return (weekday + 5) % 7 + 1; }

// One month laid out on the grid.
struct Month {
    int firstCell; // the cell of day 1: 0 when it falls on the first weekday, up to 6
    int length;    // number of days
    int cellOfDay(int day) const { return firstCell + day - 1; }
    // The day number shown in a cell, or 0 for a cell left empty.
    int dayOfCell(int cell) const;
};
Month layMonth(int year, int month, int firstWeekday);

TwipsRect weekdayRect(int column, int indent = 0);
TwipsRect dayCellRect(int cell, int indent = 0);
// Today's ring: centred across the cell, level with its top.
TwipsRect ringRect(int cell, int indent = 0);
// The calendar's backdrop, widened by the indent.
TwipsRect calendarRect(int indent);
// The week column's heading, level with the weekday headings, and its cell in each row.
// Like the days, a cell overlaps its right-hand neighbour by 15.
TwipsRect weekHeadingRect();
TwipsRect weekCellRect(int row);

} // namespace MonthLayout
