/*
 * Converts between the list of chosen calendar files and numbered keys in one settings section.
 * Reading stops at the first number that is missing; writing replaces the whole section.
 */
#include "CalendarChoice.h"

#include "SettingsStore.h"

namespace {
const QString Section = QStringLiteral("Calendars");
}

std::vector<CalendarChoice> readCalendarChoices(const SettingsStore &settings)
{
    std::vector<CalendarChoice> choices;
    for (int n = 1;; ++n) {
        const std::optional<QString> path = settings.readRaw(Section, QStringLiteral("File %1").arg(n));
        if (!path)
            break;
        // A key that is present but blank is skipped without ending the list, unlike a key that is
        // missing.
        if (path->trimmed().isEmpty())
            continue;
        // A missing "Holidays" key reads as false.
        choices.push_back({path->trimmed(), settings.ReadBoolSetting(Section, QStringLiteral("Holidays %1").arg(n), false)});
    }
    return choices;
}

void writeCalendarChoices(const SettingsStore &settings, const std::vector<CalendarChoice> &choices)
{
    QList<QPair<QString, QString>> values;
    for (size_t i = 0; i < choices.size(); ++i) {
        // Numbers run from 1 with no gaps, so reading finds every entry again.
        values.append({QStringLiteral("File %1").arg(i + 1), choices[i].path});
        values.append({QStringLiteral("Holidays %1").arg(i + 1),
                       choices[i].holidays ? QStringLiteral("True") : QStringLiteral("False")});
    }
    // Clearing first drops old entries past the new count, such as "File 3" when three choices
    // become two. With no choices left, the section is simply gone.
    settings.RemoveSetting(Section);
    if (!values.isEmpty())
        settings.WriteSettings(Section, values);
}
