#pragma once

#include "QueryForm.h"
#include "WeekWords.h"

#include <array>

class Extras;
class DateletTool;
class QComboBox;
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
    // Selects the current month and year (or says why it cannot) and redraws.
    void GoToToday();
    // The previous (index 0) or next (index 1) month.
    void cmdNextClick(int index);
    // Lays the calendar out with or without the week column, as the tool's option says:
    // the panel's width, the backdrop and the cells on it, the choosers and buttons above
    // it. A panel on show that now reaches past the screen's margin moves back inside.
    void placeCalendar();

    QLabel *lblTitle = nullptr;
    QComboBox *cmbMonth = nullptr;
    QComboBox *cmbYear = nullptr;
    std::array<QPushButton *, 2> cmdNext{};
    Shape *shpCalendar = nullptr;
    std::array<QLabel *, 7> lblWeekday{};
    std::array<QLabel *, 42> lblDay{};
    Shape *shpToday = nullptr;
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

    Extras &m_extras;
    DateletTool &m_tool;
    WeekWords m_weekWords;
    // While code sets both choosers, their change events wait for one redraw at the end.
    bool m_settingSelection = false;
};
