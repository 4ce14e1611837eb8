#pragma once

#include "CalendarSet.h"
#include "Tool.h"

#include <QPointer>

#include <array>
#include <deque>

class CalendarPanel;
class CalendarsDialog;
class QAction;
class QMenu;

// The calendar tool: a month from 1900 to 2100 on the panel, with the menu items to go
// to today, to choose the first day of the week, to show week numbers and to choose the
// calendar files whose events it shows.
class DateletTool : public Tool {
public:
    ~DateletTool() override;

    // Today outside the years the calendar shows: the load says so.
    bool panelLoadHasMessage() const override;

    QString title() const override { return QStringLiteral("Datelet"); }
    QIcon icon() const override;
    QString splashHint() const override;

    void addMenuItems(MainMenu &menu, Extras &extras) override;
    void loadExtras(Extras &extras) override;
    QueryForm *createPanel(Extras &extras) override;
    void SetMenuMode(bool trayMode) override;
    void beforeShowPanel() override;
    void focusAfterShow() override;

    CalendarPanel *panel() const;

    // The first day of the week, 1 = Sunday ... 7 = Saturday, kept in step with the
    // setting "General"/"First Day Of Week".
    int FirstWeekday = 2;

    QAction *mnuToday = nullptr;
    QMenu *mnuFirstWeekdayMenu = nullptr;
    QAction *mnuFirstWeekdayRoot = nullptr;
    // Indexed 1 (Sunday) to 7 (Saturday); member 0 is unused.
    std::array<QAction *, 8> mnuFirstWeekday{};

    // Whether the panel shows a column of week numbers, kept in step with the setting
    // "General"/"Show Week Numbers".
    bool ShowWeekNumbers = false;
    QAction *mnuWeekNumbers = nullptr;

    // A member of the first-weekday submenu was chosen.
    void firstWeekdayChosen(int index);
    // "Show week numbers" was ticked or unticked.
    void weekNumbersChosen(bool shown);

    // "Calendars...": opens the dialog of calendar files, or brings the open one forward.
    QAction *mnuCalendars = nullptr;
    void showCalendarsDialog();
    CalendarsDialog *calendarsDialog() const;

    // The user's calendar files and their events.
    CalendarSet &calendars() { return m_calendars; }
    // Stores a new list of calendar files and reads the ones not read yet.
    void calendarsChosen(const std::vector<CalendarChoice> &choices);

private:
    // Says, one message at a time, what could not be read in a calendar file.
    void warnOfProblems(const QString &path, const std::vector<CalendarProblem> &problems);
    void showNextWarning();

    Extras *m_extras = nullptr;
    CalendarSet m_calendars;
    std::deque<QString> m_warnings;
    bool m_warning = false;
    QPointer<CalendarPanel> m_panel;
    QPointer<CalendarsDialog> m_calendarsDialog;
};
