// The dialog of calendar files, in-process: the real tool, menu and settings file, driven
// with real clicks and key presses on a virtual display.
#include "CalendarPanel.h"
#include "CalendarsDialog.h"
#include "Clock.h"
#include "DateletStarted.h"
#include "DateletTool.h"
#include "Extras.h"
#include "MainMenu.h"
#include "SettingsStore.h"
#include "WindowWaits.h"
#include "platform/MessageBox.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Failures show the texts and the choices as they read.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const CalendarChoice &choice, std::ostream *out)
{
    *out << '{' << choice.path.toStdString() << (choice.holidays ? ", holidays}" : "}");
}

namespace {

const QString Calendars = QStringLiteral("Calendars");

class CalendarsDialogTest : public DateletStarted {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(home.isValid());
        store.RemoveSetting(Calendars);
        Clock::setOverride([] { return QDate(2026, 3, 18); });
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            return MessageAnswer::Ok;
        });
        // The programs' calendars are looked for in a home of the test's own.
        originalDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("share")).toLocal8Bit());
        CalendarsDialog::setFileChooser([this](QWidget *, const QString &folder) {
            askedIn << folder;
            return answer;
        });
    }

    void TearDown() override
    {
        CalendarsDialog::setFileChooser(nullptr);
        stop();
        qputenv("XDG_DATA_HOME", originalDataHome);
        Clock::setOverride(nullptr);
        setMessageResponder(nullptr);
    }

    void start()
    {
        DateletStarted::start();
        open();
    }

    // Right-clicks a weekday heading and clicks "Calendars..." on the menu that opens.
    void openFromMenu()
    {
        QTest::mousePress(panel->lblWeekday[3], Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
        QMenu &menu = extras->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, windowWaitMs));
        ASSERT_TRUE(tool->mnuCalendars->isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(tool->mnuCalendars).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }, windowWaitMs));
        QTest::mouseRelease(panel->lblWeekday[3], Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
        dialogUp();
    }

    void dialogUp()
    {
        dialog = tool->calendarsDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, windowWaitMs));
    }

    // A calendar file in the test's folder of files.
    QString calendarFile(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n");
        return path;
    }

    // The same in the made-up home, where a program keeps it.
    QString programFile(const QString &relative)
    {
        const QString path = home.filePath(QStringLiteral("share/") + relative);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n");
        return path;
    }

    // The lines of the [Calendars] section as the settings file holds them.
    QStringList storedLines() const
    {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Datelet.conf"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        bool inSection = false;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                inSection = line == QStringLiteral("[Calendars]");
            else if (inSection && !line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        // The file keeps its keys sorted.
        return lines;
    }

    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < dialog->lstFiles->count(); ++i)
            rows << dialog->lstFiles->item(i)->text();
        return rows;
    }

    // A click on a tick box's square: the box is as wide as the dialog, its caption not.
    static void clickBox(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2)); }

    std::vector<CalendarChoice> applied() const { return tool->calendars().choices(); }

    QString shownFolder() const { return QDir::toNativeSeparators(files.path()); }

    QTemporaryDir files;
    QTemporaryDir home;
    QByteArray originalDataHome;
    QStringList answer;
    QStringList askedIn;
    SettingsStore store{QStringLiteral("Datelet")};
    std::vector<MessageRequest> messages;
    QPointer<CalendarsDialog> dialog;
};

} // namespace

TEST_F(CalendarsDialogTest, FilesAddedMarkedAsHolidaysAndRemovedAreStoredAtOnce)
{
    const QString work = calendarFile(QStringLiteral("work.ics"));
    const QString holidays = calendarFile(QStringLiteral("holidays.ics"));
    start();
    openFromMenu();
    EXPECT_EQ(dialog->windowTitle(), "Calendars");
    EXPECT_EQ(listed(), QStringList());
    EXPECT_FALSE(dialog->cmdRemove->isEnabled());
    EXPECT_FALSE(dialog->chkHolidays->isEnabled());

    // Two files at once; the file dialog starts in the home folder while none is chosen.
    answer = {work, holidays};
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(askedIn, QStringList({QDir::homePath()}));
    EXPECT_EQ(listed(), QStringList({"work.ics in " + shownFolder(), "holidays.ics in " + shownFolder()}));
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + work, "File 2=" + holidays, "Holidays 1=False", "Holidays 2=False"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}, {holidays, false}}));

    // A file already chosen, however spelt, is not added again; the dialog starts in its folder.
    answer = {files.path() + QStringLiteral("/./work.ics")};
    // A button's key clicks it a moment later, as it shows the press.
    QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return askedIn.size() == 2; }, windowWaitMs));
    EXPECT_EQ(askedIn.last(), files.path());
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(applied().size(), 2u);

    // The holidays file's days are public holidays: by keyboard, on the selected file.
    dialog->lstFiles->setFocus();
    QTest::keyClick(dialog->lstFiles, Qt::Key_End);
    ASSERT_EQ(dialog->lstFiles->currentRow(), 1);
    EXPECT_FALSE(dialog->chkHolidays->isChecked());
    QTest::keyClick(dialog, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->chkHolidays->isChecked(); }, windowWaitMs));
    EXPECT_EQ(listed()[1], "holidays.ics in " + shownFolder() + " (holidays)");
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + work, "File 2=" + holidays, "Holidays 1=False", "Holidays 2=True"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}, {holidays, true}}));
    // The tick follows the selection.
    QTest::keyClick(dialog->lstFiles, Qt::Key_Home);
    EXPECT_FALSE(dialog->chkHolidays->isChecked());

    // Delete in the list removes the selected file; the holidays mark stays with its file.
    dialog->lstFiles->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->lstFiles->hasFocus(); }, windowWaitMs));
    QTest::keyClick(dialog->lstFiles, Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({"holidays.ics in " + shownFolder() + " (holidays)"}));
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + holidays, "Holidays 1=True"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{holidays, true}}));
    EXPECT_TRUE(dialog->chkHolidays->isChecked());

    // Remove takes the last one; the section goes.
    QTest::mouseClick(dialog->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(storedLines(), QStringList());
    EXPECT_TRUE(applied().empty());
    EXPECT_FALSE(dialog->cmdRemove->isEnabled());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalendarsDialogTest, TheListIsSeededFromTheStoredFilesAndShowsAMissingOne)
{
    const QString work = calendarFile(QStringLiteral("work.ics"));
    const QString gone = files.filePath(QStringLiteral("gone.ics"));
    store.WriteSettings(Calendars, {{QStringLiteral("File 1"), gone},
                                    {QStringLiteral("Holidays 1"), QStringLiteral("True")},
                                    {QStringLiteral("File 2"), work}});
    start();
    tool->showCalendarsDialog();
    dialogUp();
    EXPECT_EQ(listed(), QStringList({"gone.ics in " + shownFolder() + " (holidays) (missing)", "work.ics in " + shownFolder()}));
    // The first file is selected, with its mark.
    EXPECT_EQ(dialog->lstFiles->currentRow(), 0);
    EXPECT_TRUE(dialog->chkHolidays->isChecked());

    // It comes back: it is no longer shown missing.
    calendarFile(QStringLiteral("gone.ics"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed()[0].endsWith(QStringLiteral("(missing)")); }, 5000)) << listed()[0].toStdString();
}

TEST_F(CalendarsDialogTest, ACalendarFoundTickedIsStoredAndUntickedIsRemoved)
{
    const QString personal = programFile(QStringLiteral("evolution/calendar/system/calendar.ics"));
    const QString orage = programFile(QStringLiteral("orage/orage.ics"));
    const QString work = calendarFile(QStringLiteral("work.ics"));
    store.WriteSettings(Calendars, {{QStringLiteral("File 1"), work}});
    start();
    openFromMenu();
    ASSERT_EQ(dialog->chkFound.size(), 2u);
    EXPECT_EQ(dialog->chkFound[0]->text(), "Evolution: Personal");
    EXPECT_EQ(dialog->chkFound[1]->text(), "Orage: Calendar");
    EXPECT_FALSE(dialog->lblNoneFound->isVisible());
    // None is ticked until the user ticks it.
    EXPECT_FALSE(dialog->chkFound[0]->isChecked());
    EXPECT_FALSE(dialog->chkFound[1]->isChecked());

    clickBox(dialog->chkFound[1]);
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + work, "File 2=" + orage, "Holidays 1=False", "Holidays 2=False"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}, {orage, false}}));
    EXPECT_EQ(listed()[1], "orage.ics in " + QDir::toNativeSeparators(QFileInfo(orage).absolutePath()));

    // Closed and opened again: the tick stands for the stored file.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, windowWaitMs));
    openFromMenu();
    EXPECT_FALSE(dialog->chkFound[0]->isChecked());
    EXPECT_TRUE(dialog->chkFound[1]->isChecked());

    dialog->chkFound[1]->setFocus();
    QTest::keyClick(dialog->chkFound[1], Qt::Key_Space);
    EXPECT_FALSE(dialog->chkFound[1]->isChecked());
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + work, "Holidays 1=False"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}}));

    // Removing a found calendar from the list unticks it.
    clickBox(dialog->chkFound[0]);
    ASSERT_EQ(dialog->lstFiles->currentRow(), 1);
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}, {personal, false}}));
    QTest::mouseClick(dialog->cmdRemove, Qt::LeftButton);
    EXPECT_FALSE(dialog->chkFound[0]->isChecked());
    EXPECT_EQ(storedLines(), QStringList({"File 1=" + work, "Holidays 1=False"}));
}

TEST_F(CalendarsDialogTest, QtsFileDialogOffersCalendarFilesInTheSelectedFilesFolder)
{
    CalendarsDialog::setFileChooser(nullptr);
    const QString work = calendarFile(QStringLiteral("work.ics"));
    const QString holidays = calendarFile(QStringLiteral("holidays.ics"));
    QFile notes(files.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    store.WriteSettings(Calendars, {{QStringLiteral("File 1"), work}});
    start();
    openFromMenu();

    // Answered from inside its own event loop: what it offers, then the file typed in.
    QStringList offered;
    QString startedIn;
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        startedIn = chooser->directory().absolutePath();
        auto *view = chooser->findChild<QListView *>(QStringLiteral("listView"));
        // The folder is read in the background; an empty listing shows as nothing offered.
        (void)QTest::qWaitFor([&] { return view && view->model()->rowCount(view->rootIndex()) > 0; }, windowWaitMs);
        for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
            offered << view->model()->index(row, 0, view->rootIndex()).data().toString();
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return chooser->reject();
        name->setText(holidays);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(dialog->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(startedIn, QFileInfo(work).absolutePath());
    offered.sort();
    EXPECT_EQ(offered, QStringList({"holidays.ics", "work.ics"}));
    EXPECT_EQ(applied(), (std::vector<CalendarChoice>{{work, false}, {holidays, false}}));
}

TEST_F(CalendarsDialogTest, TabGoesThroughNamedControlsInReadingOrderAndEscapeCloses)
{
    programFile(QStringLiteral("orage/orage.ics"));
    store.WriteSettings(Calendars, {{QStringLiteral("File 1"), calendarFile(QStringLiteral("work.ics"))}});
    start();
    openFromMenu();
    const std::vector<QWidget *> order = {dialog->lstFiles, dialog->cmdAdd,       dialog->cmdRemove,
                                          dialog->chkHolidays, dialog->chkFound[0], dialog->cmdClose};
    dialog->lstFiles->setFocus();
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]->objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return order[i]->hasFocus(); }, windowWaitMs))
            << "focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(order[i]);
        ASSERT_NE(access, nullptr);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(dialog->lstFiles->hasFocus()); // round again
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->lstFiles)->text(QAccessible::Name), "Calendar files");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->fraFound)->text(QAccessible::Name),
              "Calendars of other programs on this computer");

    // The label's key goes to the list.
    dialog->cmdClose->setFocus();
    QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->lstFiles->hasFocus(); }, windowWaitMs));

    // Enter closes as Close does; the next opening builds the dialog afresh.
    QTest::keyClick(dialog->cmdClose, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, windowWaitMs));
    openFromMenu();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, windowWaitMs));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
