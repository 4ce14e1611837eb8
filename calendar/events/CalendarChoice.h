#pragma once

#include <QString>

#include <vector>

class SettingsStore;

// A calendar file the user chose, and whether its days are public holidays.
struct CalendarChoice {
    QString path;
    bool holidays = false;

    bool operator==(const CalendarChoice &other) const = default;
};

// The chosen files, kept in the settings as [Calendars] "File 1", "File 2", ... with
// "Holidays 1", ... set to True for a file of holidays. A gap in the numbers ends the list.
std::vector<CalendarChoice> readCalendarChoices(const SettingsStore &settings);
void writeCalendarChoices(const SettingsStore &settings, const std::vector<CalendarChoice> &choices);
