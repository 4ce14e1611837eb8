// Finding the calendars other programs keep in files, in a made-up home folder.
#include "CalendarSources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class DesktopCalendars : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    UserFolders folders() const { return {home.filePath(QStringLiteral("data")), home.filePath(QStringLiteral("config"))}; }

    void write(const QString &relative, const QByteArray &content = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n")
    {
        const QString path = home.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString data(const QString &relative) const { return home.filePath(QStringLiteral("data/") + relative); }

    // What is offered, as "label | path".
    QStringList offered() const
    {
        QStringList lines;
        for (const FoundCalendar &found : findDesktopCalendars(folders()))
            lines << found.label() + QStringLiteral(" | ") + found.path;
        return lines;
    }

    QTemporaryDir home;
};

} // namespace

TEST_F(DesktopCalendars, NothingIsOfferedInAnEmptyHome)
{
    EXPECT_EQ(offered(), QStringList());
    EXPECT_TRUE(findDesktopCalendars({}).empty());
}

TEST_F(DesktopCalendars, EachProgramsCalendarFilesAreOfferedByTheNameTheProgramGivesThem)
{
    // The built-in calendar, in the folder "system", with no description written yet.
    write(QStringLiteral("data/evolution/calendar/system/calendar.ics"));
    // A calendar the user made, named in the [Data Source] group of its description; the
    // other groups and the translated names are not its name, and spaces come escaped.
    write(QStringLiteral("data/evolution/calendar/2f8a9c/calendar.ics"));
    write(QStringLiteral("config/evolution/sources/2f8a9c.source"),
          "[Calendar]\nDisplayName=Not this\nBackendName=local\n\n"
          "[Data Source]\nDisplayName[de]=Arbeit\nDisplayName=Work\\sand home\nEnabled=true\nParent=local-stub\n");
    // One with no description: named by its folder.
    write(QStringLiteral("data/evolution/calendar/0b1c/calendar.ics"));
    // A folder with no calendar file in it, and a file where the calendar's folder would be.
    QDir().mkpath(data(QStringLiteral("evolution/calendar/emptied")));
    write(QStringLiteral("data/evolution/calendar/stray.ics"));
    write(QStringLiteral("data/apps/korganizer/std.ics"));
    write(QStringLiteral("data/apps/korganizer/other.ics"));
    write(QStringLiteral("data/orage/orage.ics"));

    EXPECT_EQ(offered(), QStringList({
                             "Evolution: 0b1c | " + data(QStringLiteral("evolution/calendar/0b1c/calendar.ics")),
                             "Evolution: Personal | " + data(QStringLiteral("evolution/calendar/system/calendar.ics")),
                             "Evolution: Work and home | " + data(QStringLiteral("evolution/calendar/2f8a9c/calendar.ics")),
                             "KOrganizer: Personal Calendar | " + data(QStringLiteral("apps/korganizer/std.ics")),
                             "Orage: Calendar | " + data(QStringLiteral("orage/orage.ics")),
                         }));
}

TEST_F(DesktopCalendars, TheBuiltInCalendarTakesTheNameItsSourceGivesIt)
{
    // Its source is "system-calendar" though its folder is "system".
    write(QStringLiteral("data/evolution/calendar/system/calendar.ics"));
    write(QStringLiteral("config/evolution/sources/system.source"), "[Data Source]\nDisplayName=Wrong one\n");
    write(QStringLiteral("config/evolution/sources/system-calendar.source"), "[Data Source]\nDisplayName=Family\n");
    EXPECT_EQ(offered(), QStringList({"Evolution: Family | " + data(QStringLiteral("evolution/calendar/system/calendar.ics"))}));
}

TEST_F(DesktopCalendars, AFolderWhereAProgramsFileWouldBeIsNotOffered)
{
    QDir().mkpath(data(QStringLiteral("orage/orage.ics")));
    QDir().mkpath(data(QStringLiteral("apps/korganizer/std.ics")));
    QDir().mkpath(data(QStringLiteral("evolution/calendar/system/calendar.ics")));
    EXPECT_EQ(offered(), QStringList());
}
