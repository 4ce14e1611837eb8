#pragma once

#include "MonthEvents.h"
#include "MonthLayout.h"
#include "QueryForm.h"
#include "WeekWords.h"

#include <array>

class Announcer;
class DayGrid;
class Extras;
class DateletTool;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class Shape;

// The calendar's panel: month and year choosers, previous and next buttons, and the
// month laid out as six weeks under seven weekday headings, with a ring round today and,
// when the tool's option is on, a column of week numbers to the left.
// The selections of the two choosers are the only record of the month on show.
class CalendarPanel : public QueryForm {
    Q_OBJECT
public:
    CalendarPanel(Extras &extras, DateletTool &tool);

    // Runs once at start-up, with the panel hidden: caption, chooser lists, today's month.
    void load();

    // Redraws headings, days and today's ring from the two selections, the first
    // weekday and today's date. Changes nothing else.
    void ShowMonth();
    // Selects the current month and year (or says why it cannot) and redraws. From the
    // menu, with the day grid to take the focus back, the month is not announced: a
    // screen reader says the grid's name, the month, as the focus comes back to it.
    void GoToToday();
    void goToTodayFromMenu();
    // The previous (index 0) or next (index 1) month.
    void cmdNextClick(int index);
    // Lays the calendar out with or without the week column, as the tool's option says:
    // the panel's width, the backdrop and the cells on it, the choosers and buttons above
    // it. A panel on show that now reaches past the screen's margin moves back inside.
    void placeCalendar();
    // Tells a screen reader, as the panel opens, which month is on show and today's date:
    // the choosers' values are not what it reads of them, and the days lie past four Tabs.
    void announceOpening();

    QLabel *lblTitle = nullptr;
    QComboBox *cmbMonth = nullptr;
    QComboBox *cmbYear = nullptr;
    std::array<QPushButton *, 2> cmdNext{};
    Shape *shpCalendar = nullptr;
    std::array<QLabel *, 7> lblWeekday{};
    std::array<QLabel *, 42> lblDay{};
    Shape *shpToday = nullptr;
    // The days as one control for the keyboard and for screen readers, with its cursor.
    DayGrid *dayGrid = nullptr;
    // Tells a screen reader of a new month.
    Announcer *announcer = nullptr;
    // The day under the day cursor, in the month on show.
    int cursorDay() const { return m_cursorDay; }
    // The week column: its heading and one cell per row, shown only with the option on.
    QLabel *lblWeekHeading = nullptr;
    std::array<QLabel *, 6> lblWeek{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int firstListedYear() const;
    // How far the week column moves the calendar right, in twips: 0 when it is off.
    int weekIndent() const;
    // The choosers and buttons above the calendar, with their lefts and widths when no
    // week column is shown.
    struct TopControl {
        QWidget *control;
        double left;
        double width;
    };
    std::array<TopControl, 4> topRow() const;
    // The week column's heading in the manner of the weekday headings, and its numbers.
    void showWeekColumn(const QStringList &weekdayHeadings, int year, int month);
    void hideWeekNumbers();
    // Moves the panel left, if it is on show, until its right edge keeps the margin.
    void keepInsideScreen();
    // Month names that fit the month chooser.
    void fitMonthNames();
    // Gives the combo boxes' and buttons' tops so each is centred above the calendar.
    void centreAboveCalendar(QWidget *control, double left, double width);
    // Hands the grid its cells' names and places, the marks of days with events, and the
    // cursor's cell.
    void refreshDayGrid();
    // The events of the month on show from the user's calendars: a day's tip lists them,
    // its number is marked, a holiday's number is coloured, a screen reader hears them.
    void showEvents(int k, const QDate &date);
    // For the keyboard: the cursor's day's events in a tip beside it, as the pointer gets them.
    void showCursorTip();
    // Arrow keys move the day cursor (into the next or previous month where they lead),
    // Home and End to the month's first and last day, the page keys change the month.
    void dayKey(QKeyEvent *event);
    // Names the month on show and its days in full, once a screen reader has come.
    void nameForScreenReaders();
    // The words from the locale data, read on first use: the library that holds them
    // costs memory only once something needs them (a screen reader, the week column).
    const QString &todayWordRead();
    const WeekWords &weekWordsRead();

    Extras &m_extras;
    DateletTool &m_tool;
    WeekWords m_weekWords;
    bool m_weekWordsRead = false;
    // While code sets both choosers, their change events wait for one redraw at the end.
    bool m_settingSelection = false;
    int m_cursorDay = 1;
    // The month on show as year * 12 + month index, -1 before the first; a change is announced.
    int m_shownMonth = -1;
    bool m_announceMonth = true;
    int m_cursorCell = -1;
    std::array<QString, MonthLayout::CellCount> m_dayNames;
    MonthDays m_monthEvents;
    // Cells whose day has events other than holidays.
    std::array<bool, MonthLayout::CellCount> m_marked{};
    QString m_todayWord;
};
