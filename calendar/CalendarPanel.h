#pragma once

#include "QueryForm.h"

#include <array>

class Extras;
class DateletTool;
class QComboBox;
class QLabel;
class QPushButton;
class Shape;

// The calendar's panel: month and year choosers, previous and next buttons, and the
// month laid out as six weeks under seven weekday headings, with a ring round today.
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

    QLabel *lblTitle = nullptr;
    QComboBox *cmbMonth = nullptr;
    QComboBox *cmbYear = nullptr;
    std::array<QPushButton *, 2> cmdNext{};
    Shape *shpCalendar = nullptr;
    std::array<QLabel *, 7> lblWeekday{};
    std::array<QLabel *, 42> lblDay{};
    Shape *shpToday = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int firstListedYear() const;
    // Month names that fit the month chooser.
    void fitMonthNames();
    // Gives the combo boxes' and buttons' tops so each is centred above the calendar.
    void centreAboveCalendar(QWidget *control, double left, double width);

    Extras &m_extras;
    DateletTool &m_tool;
    // While code sets both choosers, their change events wait for one redraw at the end.
    bool m_settingSelection = false;
};
