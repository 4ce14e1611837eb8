// The user's calendar files on the calendar's panel in-process: the real tool, panel,
// settings file and files on disk, on a virtual display.
#include "CalendarPanel.h"
#include "Clock.h"
#include "DateletStarted.h"
#include "DateletTool.h"
#include "DayGrid.h"
#include "Extras.h"
#include "KeyboardUse.h"
#include "RecordedAccess.h"
#include "SettingsStore.h"
#include "WindowWaits.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wraps the given event blocks in a calendar's header and footer, with CRLF line endings. With no
// events it gives a calendar that holds none.
QByteArray calendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// Builds an all-day event whose UID is the date and the title run together. For example,
// ("20260420", "Later") gives UID:20260420Later and DTSTART;VALUE=DATE:20260420. Two calls with
// the same date and title therefore give the same UID.
QByteArray allDay(const char *date, const char *title)
{
    return QByteArray("BEGIN:VEVENT\r\nUID:") + date + title + "\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:" + title
           + "\r\nEND:VEVENT\r\n";
}

// A timed event on 20 March, 09:00 to 09:30, with a location. The tests expect it in the day's tip
// as "09:00 Dentist, High Street 4".
const QByteArray Dentist = "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20260320T090000\r\nDTEND:20260320T093000\r\n"
                           "SUMMARY:Dentist\r\nLOCATION:High Street 4\r\nEND:VEVENT\r\n";

// Each test starts with no Calendars or General settings, today fixed at 18 March 2026 and UK
// English dates. Every message box is recorded and answered Ok instead of being shown.
class DateletEvents : public DateletStarted {
protected:
    void SetUp() override
    {
        // The UK English locale gives the day names and date order in the expected tips, such as
        // "Friday, 20 March 2026".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        store.RemoveSetting(QStringLiteral("Calendars"));
        store.RemoveSetting(QStringLiteral("General"));
        // Today is fixed, so March 2026 is the month on show and the day cursor starts on the
        // 18th.
        Clock::setOverride([] { return QDate(2026, 3, 18); });
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            return MessageAnswer::Ok;
        });
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // The tool ends first, while the clock override and message responder are still in place.
        // The process-wide clock, responder and locale are then restored for the next test.
        stop();
        Clock::setOverride(nullptr);
        setMessageResponder(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // Unlike the base class's start, this also shows the panel and waits until it is exposed.
    void start()
    {
        DateletStarted::start();
        open();
    }

    QString write(const QString &name, const QByteArray &text)
    {
        // Written anew and renamed over the old file, as editors and calendar programs save.
        const QString path = folder.filePath(name);
        QFile file(path + QStringLiteral(".new"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        // QFile::rename does not replace an existing file, so the old one is removed before the
        // new one takes its name.
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".new"), path);
        return path;
    }

    bool settled()
    {
        // Returns false if the calendars have not settled within five seconds; callers assert on
        // it.
        return QTest::qWaitFor([this] { return tool->calendars().isSettled(); }, 5000);
    }

    // Returns the first visible label showing that day number, or null. Callers use the result
    // directly, so the day must be on show.
    QLabel *cell(int day) const
    {
        for (QLabel *label : panel->lblDay)
            if (!label->isHidden() && label->text() == QString::number(day))
                return label;
        return nullptr;
    }

    QImage picture() const
    {
        // Keyboard use is switched off before each grab, so pictures taken before and after key
        // presses are compared in the same state.
        KeyboardUse::instance().setActive(false);
        return panel->grab().toImage();
    }

    // The panel's pixels that differ between two pictures, as one rectangle.
    static QRect changed(const QImage &a, const QImage &b)
    {
        // Grows one rectangle over every differing pixel. Differences at (3,4) and (10,2) give
        // QRect(3,2,8,3); identical pictures give an empty rectangle. It reads b with a's size.
        QRect area;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    }

    // The tool writes its calendar choices under the same settings name, so the test can read them
    // back here.
    SettingsStore store{QStringLiteral("Datelet")};
    QTemporaryDir folder;
    // Every message box request, in the order it came.
    std::vector<MessageRequest> messages;
};

} // namespace

TEST_F(DateletEvents, ThePanelIsUnchangedUntilADayOfTheMonthHasEventsThenOnlyThoseDaysChange)
{
    start();
    // The reference picture, taken before any calendar is chosen.
    const QImage without = picture();

    // Events in other months only: not a pixel moves.
    const QString path = write(QStringLiteral("mine.ics"), calendar(allDay("20260420", "Later") + allDay("20260220", "Earlier")));
    // The second value marks a holidays file; this one is an ordinary calendar.
    tool->calendarsChosen({{path, false}});
    ASSERT_TRUE(settled());
    EXPECT_EQ(picture(), without);
    EXPECT_EQ(store.readRaw(QStringLiteral("Calendars"), QStringLiteral("File 1")), path);

    // The file changes on disk: the new event's day is marked within moments, and a
    // holidays file colours its day; nothing else changes.
    const QString holidays = write(QStringLiteral("holidays.ics"), calendar(allDay("20260325", "Feast Day")));
    tool->calendarsChosen({{path, false}, {holidays, true}});
    // Choices are stored in the order given, each with its holidays flag.
    EXPECT_EQ(readCalendarChoices(store), (std::vector<CalendarChoice>{{path, false}, {holidays, true}}));
    write(QStringLiteral("mine.ics"), calendar(Dentist + allDay("20260420", "Later")));
    // No new choice is made here; only the rewrite on disk can bring the Dentist into the tip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(20)->toolTip().contains(QStringLiteral("Dentist")); }, 3000));
    ASSERT_TRUE(settled());
    const QImage with = picture();
    const QRect day20 = cell(20)->geometry(), day25 = cell(25)->geometry();
    EXPECT_TRUE((day20 | day25).contains(changed(without, with))) << "changed outside the two days";

    // The mark: a bar under the 20 in the days' colour, and none under the 19.
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    // Counts pixels in exactly the window-text colour, in a band six pixels wide running from four
    // pixels below the cell's centre to its bottom. A result of 6 or more means at least one full
    // row of that band.
    const auto darkBelowMiddle = [&](const QRect &r) {
        int dark = 0;
        for (int y = r.center().y() + 4; y <= r.bottom(); ++y)
            for (int x = r.center().x() - 2; x <= r.center().x() + 3; ++x)
                dark += with.pixelColor(x, y) == text;
        return dark;
    };
    EXPECT_GE(darkBelowMiddle(day20), 6);
    EXPECT_EQ(darkBelowMiddle(cell(19)->geometry()), 0);
    // The holiday: its number in red, no mark.
    EXPECT_GT(cell(25)->palette().color(QPalette::WindowText).red(), 150);
    EXPECT_EQ(cell(25)->palette().color(QPalette::WindowText).green(), 0);
    EXPECT_EQ(darkBelowMiddle(day25), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DateletEvents, ADaysEventsAreInItsTipAndItsNameAndTheCursorsTipFollowsTheKeys)
{
    RecordedAccess access;
    ASSERT_TRUE(access.active());
    // Written before start, so the tool finds it while loading.
    store.WriteSetting(QStringLiteral("Calendars"), QStringLiteral("File 1"),
                       write(QStringLiteral("mine.ics"), calendar(Dentist + allDay("20260320", "Spring"))));
    start();
    ASSERT_TRUE(settled());
    // The date comes first, then all-day events, then timed ones with their time and location.
    // "Spring" comes before the Dentist even though it follows it in the file.
    EXPECT_EQ(cell(20)->toolTip(), QStringLiteral("Friday, 20 March 2026\nSpring\n09:00 Dentist, High Street 4"));
    EXPECT_EQ(cell(19)->toolTip(), QStringLiteral("Thursday, 19 March 2026"));
    QAccessibleTableInterface *days = QAccessible::queryAccessibleInterface(panel->dayGrid)->tableInterface();
    // Finds the label's index in lblDay and turns it into a table position of seven columns. For
    // example, index 19 gives row 2, column 5.
    const int k = panel->lblDay.size() - 1 - (std::find(panel->lblDay.rbegin(), panel->lblDay.rend(), cell(20)) - panel->lblDay.rbegin());
    // The accessible name joins the tip's lines with commas and adds the number of events.
    EXPECT_EQ(days->cellAt(k / 7, k % 7)->text(QAccessible::Name),
              QStringLiteral("Friday, 20 March 2026, Spring, 09:00 Dentist, High Street 4, 2 events"));

    // The cursor starts on today, the 18th; two steps right bring it to the 20th and its tip.
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
    panel->dayGrid->setFocus();
    QTest::keyClick(panel->dayGrid, Qt::Key_Right);
    // One step right puts the cursor on the 19th, which has no events, so no tip appears.
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::keyClick(panel->dayGrid, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), cell(20)->toolTip());
    QTest::keyClick(panel->dayGrid, Qt::Key_Right);
    // The 21st has no events, so the tip goes.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

TEST_F(DateletEvents, AFileWithBrokenEventsShowsTheRestAndWarnsOnceForEachChange)
{
    // An event with no DTSTART, which the warning reports as having no start.
    const QByteArray broken = "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:no start\r\nEND:VEVENT\r\n";
    const QString path = write(QStringLiteral("broken.ics"), calendar(Dentist + broken));
    store.WriteSetting(QStringLiteral("Calendars"), QStringLiteral("File 1"), path);
    start();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 1; }, 3000));
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Datelet"));
    EXPECT_TRUE(messages[0].text.contains(path)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Line 11: an event without a start"))) << messages[0].text.toStdString();
    EXPECT_TRUE(cell(20)->toolTip().contains(QStringLiteral("Dentist")));

    // Redrawing and reopening say nothing more; a new version of the file warns again.
    panel->ShowMonth();
    extras->hidePanelAndCompanions();
    extras->ShowQueryForm();
    QTest::qWait(500);
    EXPECT_EQ(messages.size(), 1u);
    write(QStringLiteral("broken.ics"), calendar(broken + Dentist));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 3000));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Line 4:"))) << messages[1].text.toStdString();

    // Not a calendar at all.
    write(QStringLiteral("broken.ics"), "<html>not a calendar</html>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 3; }, 3000));
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("Line 1: not an iCalendar file"))) << messages[2].text.toStdString();
    // A file that is not a calendar at all gives no events, so only the date is left in the tip.
    EXPECT_EQ(cell(20)->toolTip(), QStringLiteral("Friday, 20 March 2026"));

    // A path that cannot be opened as a file says why.
    tool->calendarsChosen({{folder.path(), false}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 4; }, 3000));
    EXPECT_TRUE(messages[3].text.startsWith(QStringLiteral("Datelet cannot open the calendar file ") + folder.path() + QStringLiteral(": ")))
        << messages[3].text.toStdString();
}

TEST_F(DateletEvents, AMissingFileStaysChosenAndIsReadWhenItComesBack)
{
    // Its folder too is not there yet, as before a calendar program first runs.
    const QString path = folder.filePath(QStringLiteral("program/calendar/later.ics"));
    store.WriteSetting(QStringLiteral("Calendars"), QStringLiteral("File 1"), path);
    start();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(tool->calendars().isMissing(path));
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("program/calendar")));
    // Lets events run after the folder appears and before the file is written into it.
    QTest::qWait(300);
    write(QStringLiteral("program/calendar/later.ics"), calendar(Dentist));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(20)->toolTip().contains(QStringLiteral("Dentist")); }, 3000));
    EXPECT_FALSE(tool->calendars().isMissing(path));
    // Once the file is deleted, its events leave the panel and it counts as missing again, but it
    // stays chosen in the settings.
    QFile::remove(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cell(20)->toolTip().contains(QStringLiteral("Dentist")); }, 3000));
    EXPECT_TRUE(tool->calendars().isMissing(path));
    EXPECT_EQ(store.readRaw(QStringLiteral("Calendars"), QStringLiteral("File 1")), path);
}
