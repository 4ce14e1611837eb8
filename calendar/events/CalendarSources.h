#pragma once

#include <QString>

#include <vector>

// A calendar another program on this computer keeps in a plain iCalendar file, named
// as that program names it.
struct FoundCalendar {
    QString program;
    QString name;
    QString path;

    // "Program: name", as the calendar is offered.
    QString label() const { return program + QStringLiteral(": ") + name; }
    bool operator==(const FoundCalendar &other) const = default;
};

// The user's data and configuration folders: by default ~/.local/share and ~/.config,
// or what XDG_DATA_HOME and XDG_CONFIG_HOME say.
struct UserFolders {
    QString data;
    QString config;

    static UserFolders ofUser();
};

// The local calendars of the desktops' calendar programs that exist as files now:
// - the calendar data server of GNOME and its mail and calendar program: every
//   <data>/evolution/calendar/<uid>/calendar.ics, named by the DisplayName of its
//   <config>/evolution/sources/<uid>.source (the built-in one lives in the folder
//   "system" and is described by system-calendar.source, "Personal" when unnamed);
// - KDE's personal calendar resource: <data>/apps/korganizer/std.ics;
// - Xfce's calendar: <data>/orage/orage.ics.
// In that order, each program's calendars sorted by name.
std::vector<FoundCalendar> findDesktopCalendars(const UserFolders &folders);

