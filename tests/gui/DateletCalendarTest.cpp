// The calendar's panel in-process: the real tool, menu, panel and settings file, driven
// with real mouse clicks and key presses on a virtual display.
#include "Announcer.h"
#include "DateWords.h"
#include "RecordedAccess.h"
#include "CalendarPanel.h"
#include "Clock.h"
#include "Contrast.h"
#include "DateletTool.h"
#include "DateletStarted.h"
#include "DayCursor.h"
#include "DayGrid.h"
#include "Extras.h"
#include "FocusRing.h"
#include "KeyboardUse.h"
#include "MainMenu.h"
#include "MonthLayout.h"
#include "SettingsStore.h"
#include "Shape.h"
#include "platform/MessageBox.h"
#include "WindowWaits.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool eventuallyTrue(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

const QString General = QStringLiteral("General");
const QString FirstDayOfWeek = QStringLiteral("First Day Of Week");
const QString ShowWeekNumbers = QStringLiteral("Show Week Numbers");

class DateletCalendar : public DateletStarted {
protected:
    void SetUp() override
    {
        store.RemoveSetting(General);
        today = QDate(2026, 3, 18); // a Wednesday; 1 March 2026 is a Sunday
        Clock::setOverride([this] { return today; });
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            return MessageAnswer::Ok;
        });
    }

    void TearDown() override
    {
        stop();
        Clock::setOverride(nullptr);
        setMessageResponder(nullptr);
        QLocale::setDefault(originalLocale);
    }

    void select(int year, int month)
    {
        panel->cmbYear->setCurrentIndex(year - 1900);
        panel->cmbMonth->setCurrentIndex(month - 1);
    }

    QDate shown() const
    {
        return QDate(1900 + panel->cmbYear->currentIndex(), panel->cmbMonth->currentIndex() + 1, 1);
    }

    // The day numbers of the 42 cells, 0 where a cell is hidden.
    std::vector<int> cells() const
    {
        std::vector<int> days;
        for (const QLabel *cell : panel->lblDay)
            days.push_back(cell->isHidden() ? 0 : cell->text().toInt());
        return days;
    }

    int cellOf(int day) const
    {
        for (int k = 0; k < 42; ++k)
            if (!panel->lblDay[k]->isHidden() && panel->lblDay[k]->text().toInt() == day)
                return k;
        return -1;
    }

    // Marks the grid so a test can see whether anything redrew it.
    void markGrid()
    {
        panel->lblWeekday[0]->setText(QStringLiteral("mark"));
        panel->lblDay[20]->setText(QStringLiteral("mark"));
    }
    bool gridStillMarked() const
    {
        return panel->lblWeekday[0]->text() == QStringLiteral("mark") && panel->lblDay[20]->text() == QStringLiteral("mark");
    }

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Right-clicks a weekday heading and clicks an item of the menu that opens.
    void chooseFromPanelMenu(QAction *item)
    {
        QTest::mousePress(panel->lblWeekday[3], Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
        QMenu &menu = extras->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, windowWaitMs));
        ASSERT_TRUE(item->isVisible());
        QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(item).center());
        ASSERT_TRUE(eventuallyTrue([&] { return !menu.isVisible(); }));
        // The right button comes up again only now, so it chooses nothing on the menu.
        QTest::mouseRelease(panel->lblWeekday[3], Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
    }

    // The numbers of the week column, top row first, "" where a row shows none.
    QStringList weekColumn() const
    {
        QStringList numbers;
        for (const QLabel *cell : panel->lblWeek)
            numbers << (cell->isHidden() ? QString() : cell->text());
        return numbers;
    }

    // What a user sees of the panel: its size, where each of its pieces is, its picture.
    struct Look {
        QSize size;
        QMap<QString, QRect> places;
        QImage picture;
    };
    Look look() const
    {
        // Seen as a mouse user sees it: the keys that worked the menu leave focus marks.
        KeyboardUse::instance().setActive(false);
        Look seen{panel->size(), {}, panel->grab().toImage()};
        for (const QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // The announcer draws nothing; it is up for a moment after each new month.
            if (child != panel->announcer)
                seen.places[child->objectName()] = child->isHidden() ? QRect() : child->geometry();
        }
        return seen;
    }

    SettingsStore store{QStringLiteral("Datelet")};
    const QLocale originalLocale;
    QDate today;
    std::vector<MessageRequest> messages;
};

// The month's name, today's word and the opening announcement come from the locale data,
// read only for a screen reader. One that starts after the panel has shown its month
// finds the month and its days named in full all the same, the next month too.
//
// Qt's accessibility, once on, stays on for the process: this suite is registered first so
// it runs before any test that switches it on.
class DateletBeforeAScreenReader : public DateletCalendar {};

TEST_F(DateletBeforeAScreenReader, AScreenReaderStartingLaterFindsTheMonthShownNamedInFull)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_FALSE(QAccessible::isActive()) << "runs before any test that switches accessibility on";
    start();
    open();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(panel->dayGrid);
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface *days = grid->tableInterface();
    // Without a screen reader the drawing and the cursor need the cells' dates only.
    EXPECT_EQ(days->cellAt(3, 2)->text(QAccessible::Name), "Wednesday, 18 March 2026");
    panel->announceOpening();
    EXPECT_EQ(panel->announcer->lastMessage(), "");

    RecordedAccess access;
    ASSERT_TRUE(access.active());
    EXPECT_EQ(grid->text(QAccessible::Name), "March 2026");
    EXPECT_EQ(days->cellAt(3, 2)->text(QAccessible::Name), "Wednesday, 18 March 2026, today");
    EXPECT_EQ(panel->announcer->lastMessage(), ""); // the month already on show is not announced
    panel->announceOpening();
    EXPECT_EQ(panel->announcer->lastMessage(), "March 2026. Today: Wednesday, 18 March 2026");
    panel->cmdNext[1]->click();
    EXPECT_EQ(panel->announcer->lastMessage(), "April 2026");
    EXPECT_EQ(grid->text(QAccessible::Name), "April 2026");
}

TEST_F(DateletCalendar, OpensOnTodaysMonthWithTheRingRoundToday)
{
    start();
    open();
    EXPECT_EQ(shown(), QDate(2026, 3, 1));
    EXPECT_EQ(panel->windowTitle(), "Datelet");
    EXPECT_EQ(panel->lblTitle->text(), "Datelet");
    EXPECT_EQ(panel->cmbMonth->count(), 12);
    EXPECT_EQ(panel->cmbYear->count(), 201);
    EXPECT_EQ(panel->cmbYear->itemText(200), "2100");
    EXPECT_EQ(panel->cmdNext[0]->toolTip(), "Previous month");
    EXPECT_EQ(panel->cmdNext[1]->toolTip(), "Next month");
    // The buttons' tops are centred in the band above the calendar: (480 - 315) \ 2 = 82.
    EXPECT_EQ(panel->cmdNext[0]->y(), panel->metrics().toPixelsY(82));
    EXPECT_TRUE(messages.empty());

    // Monday first by default: 1 March 2026, a Sunday, sits in the last column.
    const QLocale locale;
    EXPECT_EQ(panel->lblWeekday[0]->text(), locale.standaloneDayName(1, QLocale::ShortFormat));
    EXPECT_EQ(panel->lblWeekday[0]->toolTip(), locale.standaloneDayName(1, QLocale::LongFormat));
    EXPECT_TRUE(tool->mnuFirstWeekday[2]->isChecked());
    const std::vector<int> days = cells();
    for (int k = 0; k < 42; ++k)
        EXPECT_EQ(days[k], k >= 6 && k <= 36 ? k - 5 : 0) << "cell " << k;
    EXPECT_EQ(panel->lblDay[6]->toolTip(), locale.toString(QDate(2026, 3, 1), QLocale::LongFormat));

    const int k = cellOf(18);
    ASSERT_EQ(k, 23);
    ASSERT_TRUE(panel->shpToday->isVisible());
    const QRect cell = panel->lblDay[k]->geometry();
    EXPECT_EQ(panel->shpToday->pos(), QPoint(cell.x() + panel->metrics().toPixelsX(60), cell.y()));
}

TEST_F(DateletCalendar, PreviousAndNextCrossYearsAndStopAtTheEndsOfTheRange)
{
    start();
    open();
    select(2001, 12);
    click(panel->cmdNext[1]);
    EXPECT_EQ(shown(), QDate(2002, 1, 1));
    EXPECT_EQ(panel->cmbYear->currentText(), "2002");
    EXPECT_EQ(cells()[1], 1); // 1 January 2002 was a Tuesday
    click(panel->cmdNext[0]);
    EXPECT_EQ(shown(), QDate(2001, 12, 1));
    EXPECT_EQ(cells()[5], 1); // 1 December 2001 was a Saturday

    select(2100, 12);
    markGrid();
    click(panel->cmdNext[1]);
    EXPECT_EQ(shown(), QDate(2100, 12, 1));
    EXPECT_TRUE(gridStillMarked());

    select(1900, 1);
    markGrid();
    click(panel->cmdNext[0]);
    EXPECT_EQ(shown(), QDate(1900, 1, 1));
    EXPECT_TRUE(gridStillMarked());
    click(panel->cmdNext[1]);
    EXPECT_EQ(shown(), QDate(1900, 2, 1));
}

TEST_F(DateletCalendar, ChoosingInEitherListRedrawsAndKeepsTheOtherList)
{
    start();
    open();
    select(2000, 1);
    // The month list by keyboard, as a user steps through it.
    panel->cmbMonth->setFocus();
    QTest::keyClick(panel->cmbMonth, Qt::Key_Down);
    EXPECT_EQ(shown(), QDate(2000, 2, 1));
    EXPECT_EQ(cellOf(29), 29); // 1 February 2000 was a Tuesday: cell 1, leap day in cell 29
    EXPECT_EQ(cells()[30], 0);

    panel->cmbYear->setCurrentIndex(0);
    EXPECT_EQ(shown(), QDate(1900, 2, 1));
    EXPECT_EQ(cellOf(28), 30); // 1 February 1900, a Thursday: cell 3, no 29th
    EXPECT_EQ(cellOf(29), -1);

    panel->cmbYear->setCurrentIndex(200);
    EXPECT_EQ(shown(), QDate(2100, 2, 1));
    EXPECT_EQ(cellOf(1), 0);
    EXPECT_EQ(cellOf(28), 27);
    EXPECT_EQ(cellOf(29), -1);
}

TEST_F(DateletCalendar, FirstWeekdayShiftsHeadingsAndDaysAndIsStored)
{
    start();
    open();
    select(2000, 10);
    EXPECT_EQ(cellOf(1), 6); // 1 October 2000, a Sunday, on a Monday week

    tool->mnuFirstWeekday[1]->trigger(); // Sunday
    EXPECT_EQ(tool->FirstWeekday, 1);
    EXPECT_EQ(store.readRaw(General, FirstDayOfWeek), QStringLiteral("1"));
    EXPECT_TRUE(tool->mnuFirstWeekday[1]->isChecked());
    EXPECT_FALSE(tool->mnuFirstWeekday[2]->isChecked());
    EXPECT_EQ(cellOf(1), 0);
    EXPECT_EQ(cellOf(31), 30);

    // Every day stays under its own weekday, whichever day starts the week.
    const QLocale locale;
    for (int first : {7, 4}) {
        tool->mnuFirstWeekday[first]->trigger();
        EXPECT_EQ(store.readRaw(General, FirstDayOfWeek), QString::number(first));
        for (int k = 0; k < 42; ++k) {
            if (panel->lblDay[k]->isHidden())
                continue;
            const QDate date(2000, 10, panel->lblDay[k]->text().toInt());
            EXPECT_EQ(panel->lblWeekday[k % 7]->toolTip(), locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat))
                << "first weekday " << first << ", cell " << k;
        }
    }

    // Choosing the item already checked saves and redraws nothing and keeps its mark.
    store.RemoveSetting(General, FirstDayOfWeek);
    markGrid();
    tool->mnuFirstWeekday[4]->trigger();
    EXPECT_TRUE(tool->mnuFirstWeekday[4]->isChecked());
    EXPECT_FALSE(store.readRaw(General, FirstDayOfWeek).has_value());
    EXPECT_TRUE(gridStillMarked());
}

TEST_F(DateletCalendar, StoredFirstWeekdayIsReadClampedAndCheckedAtStart)
{
    store.WriteSetting(General, FirstDayOfWeek, QStringLiteral("9"));
    start();
    EXPECT_EQ(tool->FirstWeekday, 7);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(tool->mnuFirstWeekday[i]->isChecked(), i == 7);
        EXPECT_EQ(tool->mnuFirstWeekday[i]->text(),
                  QLocale().standaloneDayName(i == 1 ? 7 : i - 1, QLocale::LongFormat));
    }
    EXPECT_EQ(panel->lblWeekday[0]->toolTip(), QLocale().standaloneDayName(6, QLocale::LongFormat));
    EXPECT_EQ(cellOf(1), 1); // 1 March 2026, a Sunday, on a Saturday week
}

TEST_F(DateletCalendar, MenuModesShowTheCalendarsItemsOnlyOnThePanel)
{
    start();
    extras->SetMenuMode(false);
    EXPECT_EQ(extras->menu().visibleCaptions().mid(0, 5),
              (QStringList{"Go to today's date", "First day of the week", "Show week numbers", "Calendars...", "-"}));
    EXPECT_EQ(extras->menu().visibleCaptions().last(), "Close");
    extras->SetMenuMode(true);
    EXPECT_EQ(extras->menu().visibleCaptions().mid(0, 2), (QStringList{"Open", "-"}));
    EXPECT_EQ(extras->menu().visibleCaptions().last(), "Exit");
}

TEST_F(DateletCalendar, WeekNumbersTurnOnAndOffThroughThePanelMenu)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    start();
    open();
    const ScreenMetrics m = panel->metrics();
    EXPECT_FALSE(tool->mnuWeekNumbers->isChecked());
    // Off, as by default, the calendar has its layout without the column.
    EXPECT_EQ(panel->size(), QSize(m.toPixelsX(3855), m.toPixelsY(2400)));
    EXPECT_EQ(panel->lblDay[0]->x(), m.toPixelsX(240));
    EXPECT_EQ(panel->cmbMonth->x(), m.toPixelsX(1080));
    EXPECT_TRUE(panel->lblWeekHeading->isHidden());
    EXPECT_EQ(weekColumn(), QStringList(6, QString()));
    const Look off = look();

    chooseFromPanelMenu(tool->mnuWeekNumbers);
    EXPECT_TRUE(tool->mnuWeekNumbers->isChecked());
    EXPECT_EQ(store.readRaw(General, ShowWeekNumbers), QStringLiteral("True"));
    // The panel widens by the column; the calendar, its choosers and buttons move right.
    EXPECT_EQ(panel->size(), QSize(m.toPixelsX(3855 + 360), m.toPixelsY(2400)));
    EXPECT_EQ(panel->lblDay[0]->x(), m.toPixelsX(600));
    EXPECT_EQ(panel->cmbMonth->x(), m.toPixelsX(1440));
    EXPECT_EQ(panel->cmdNext[1]->geometry().right(), panel->shpCalendar->geometry().right());
    EXPECT_EQ(panel->lblTitle->x(), m.toPixelsX(120));
    const QRect todayCell = panel->lblDay[cellOf(18)]->geometry();
    EXPECT_EQ(panel->shpToday->pos(), QPoint(todayCell.x() + m.toPixelsX(60), todayCell.y()));
    // March 2026 on a Monday week: weeks 9 to 14, each level with its row of days.
    EXPECT_EQ(weekColumn(), (QStringList{"9", "10", "11", "12", "13", "14"}));
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(panel->lblWeek[r]->y(), panel->lblDay[7 * r]->y());
    EXPECT_EQ(panel->lblWeekHeading->text(), "Wk");
    EXPECT_EQ(panel->lblWeekHeading->y(), panel->lblWeekday[0]->y());
    // Quieter than the days: a colour between theirs and the calendar's fill.
    const QColor days = panel->lblDay[0]->palette().color(QPalette::WindowText);
    const QColor weeks = panel->lblWeek[0]->palette().color(QPalette::WindowText);
    const QColor fill = QApplication::palette().color(QPalette::Base);
    EXPECT_GT(std::abs(weeks.lightness() - days.lightness()), 40);
    EXPECT_LT(std::abs(weeks.lightness() - days.lightness()), std::abs(fill.lightness() - days.lightness()));

    // December 2026 shows weeks 49 to 53 and leaves its sixth row empty.
    select(2026, 12);
    EXPECT_EQ(weekColumn(), (QStringList{"49", "50", "51", "52", "53", ""}));
    // With Sunday first the rows are numbered by the ISO week holding most of them.
    select(2021, 1);
    tool->mnuFirstWeekday[1]->trigger();
    EXPECT_EQ(weekColumn(), (QStringList{"53", "1", "2", "3", "4", "5"}));
    tool->mnuFirstWeekday[2]->trigger();
    EXPECT_EQ(weekColumn(), (QStringList{"53", "1", "2", "3", "4", ""}));

    chooseFromPanelMenu(tool->mnuWeekNumbers);
    EXPECT_FALSE(tool->mnuWeekNumbers->isChecked());
    EXPECT_EQ(store.readRaw(General, ShowWeekNumbers), QStringLiteral("False"));
    // Off again, nothing differs from before: sizes, places and every pixel.
    select(2026, 3);
    const Look again = look();
    EXPECT_EQ(again.size, off.size);
    EXPECT_EQ(again.places, off.places);
    EXPECT_TRUE(again.picture == off.picture);
}

TEST_F(DateletCalendar, StoredWeekNumbersOptionIsReadAsEveryYesOrNoSettingIs)
{
    const struct {
        const char *stored;
        bool shown;
    } table[] = {{"yes", true}, {"1", true}, {"False", false}, {"maybe", false}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.stored);
        store.WriteSetting(General, ShowWeekNumbers, QString::fromLatin1(row.stored));
        start();
        EXPECT_EQ(tool->mnuWeekNumbers->isChecked(), row.shown);
        EXPECT_EQ(panel->width(), panel->metrics().toPixelsX(row.shown ? 3855 + 360 : 3855));
        EXPECT_EQ(panel->lblWeek[0]->isHidden(), !row.shown);
        delete panel;
        panel = nullptr;
    }
}

TEST_F(DateletCalendar, WeekNumbersHeadTheDayRowsForScreenReadersAndTakeNoFocus)
{
    store.WriteSetting(General, ShowWeekNumbers, QStringLiteral("True"));
    for (const char *name : {"en_US", "de_DE"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        start();
        open();
        const QString week = QString::fromLatin1(name) == "en_US" ? "Week" : "Woche";
        // Each day's row header is its week, named in full; the label that draws the
        // number is passed over, or it would be said twice.
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(panel->dayGrid);
        ASSERT_NE(grid, nullptr);
        for (const int column : {0, 6}) {
            QAccessibleInterface *day = grid->tableInterface()->cellAt(3, column);
            ASSERT_NE(day, nullptr);
            const QList<QAccessibleInterface *> headers = day->tableCellInterface()->rowHeaderCells();
            ASSERT_EQ(headers.size(), 1);
            EXPECT_EQ(headers[0]->role(), QAccessible::RowHeader);
            EXPECT_EQ(headers[0]->text(QAccessible::Name), week + " 12");
            EXPECT_EQ(grid->indexOfChild(headers[0]), 42 + 3);
        }
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(panel->lblWeek[3]);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->state().invisible);
        EXPECT_FALSE(label->state().focusable);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->lblWeekHeading)->text(QAccessible::Name), week);

        // Tab walks round the choosers, buttons and day grid and never stops on the column.
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
        panel->cmbMonth->setFocus();
        for (int press = 0; press < 8; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_TRUE(focused == panel->cmbMonth || focused == panel->cmbYear || focused == panel->cmdNext[0] ||
                        focused == panel->cmdNext[1] || focused == panel->dayGrid)
                << focused->objectName().toStdString();
        }
        delete panel;
        panel = nullptr;
    }
}

TEST_F(DateletCalendar, WiderPanelKeepsTheScreenMargins)
{
    start();
    open();
    const ScreenMetrics m = panel->metrics();
    const int screenRight = m.originPixels.x() + m.sizePixels.width();
    // Just inside the right-hand margin of 16 pixels, the column pushes the panel left.
    panel->move(screenRight - 16 - panel->width() - 2, 300);
    tool->mnuWeekNumbers->trigger();
    EXPECT_EQ(panel->x() + panel->width() + 16, screenRight);
    EXPECT_EQ(panel->y(), 300);
    // Turning it off leaves the panel where it is; away from the edge it never moves.
    const QPoint there = panel->pos();
    tool->mnuWeekNumbers->trigger();
    EXPECT_EQ(panel->pos(), there);
    panel->move(200, 200);
    tool->mnuWeekNumbers->trigger();
    EXPECT_EQ(panel->pos(), QPoint(200, 200));

    // Opened beside a pointer near the edge, the wider panel is placed as ever.
    extras->Close();
    QCursor::setPos(screenRight - 5, 300);
    open();
    EXPECT_EQ(panel->width(), m.toPixelsX(3855 + 360));
    EXPECT_EQ(panel->x() + panel->width() + 16, screenRight);
}

TEST_F(DateletCalendar, RingFollowsTodayOnlyInTheCurrentMonth)
{
    start();
    open();
    click(panel->cmdNext[1]);
    EXPECT_FALSE(panel->shpToday->isVisible());

    // Closing and reopening keeps the month on show.
    extras->Close();
    extras->ShowQueryForm();
    EXPECT_EQ(shown(), QDate(2026, 4, 1));
    EXPECT_FALSE(panel->shpToday->isVisible());
    // Nor in the same month of another year.
    select(2025, 3);
    EXPECT_FALSE(panel->shpToday->isVisible());

    tool->mnuToday->trigger();
    EXPECT_EQ(shown(), QDate(2026, 3, 1));
    EXPECT_TRUE(panel->shpToday->isVisible());
    EXPECT_EQ(panel->shpToday->y(), panel->lblDay[cellOf(18)]->y());

    // After midnight, reopening the panel moves the ring to the new day.
    extras->Close();
    today = QDate(2026, 3, 23);
    extras->ShowQueryForm();
    const QRect cell = panel->lblDay[cellOf(23)]->geometry();
    EXPECT_TRUE(panel->shpToday->isVisible());
    EXPECT_EQ(panel->shpToday->pos(), QPoint(cell.x() + panel->metrics().toPixelsX(60), cell.y()));
}

TEST_F(DateletCalendar, TodayOutsideTheRangeIsReportedAndLeavesAnEmptyGrid)
{
    today = QDate(2101, 1, 5);
    start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages[0].caption, "Datelet");
    EXPECT_EQ(messages[0].text, "Datelet can only show dates between the years 1900 and 2100.");
    EXPECT_EQ(panel->cmbMonth->currentIndex(), -1);
    EXPECT_EQ(panel->cmbYear->currentIndex(), -1);
    open();
    EXPECT_EQ(cells(), std::vector<int>(42, 0));
    EXPECT_FALSE(panel->shpToday->isVisible());
    click(panel->cmdNext[1]);
    click(panel->cmdNext[0]);
    EXPECT_EQ(panel->cmbMonth->currentIndex(), -1);

    // Once a month is chosen the calendar works; going to today keeps it.
    select(2100, 12);
    EXPECT_EQ(cellOf(31), 32);
    tool->mnuToday->trigger();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(shown(), QDate(2100, 12, 1));
    EXPECT_EQ(cellOf(31), 32);
}

TEST_F(DateletCalendar, DaysAndHeadingsDragThePanelAndEscapeOnAChooserHidesIt)
{
    start();
    open();
    QLabel *day = panel->lblDay[cellOf(18)];
    QTest::mousePress(day, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
    EXPECT_TRUE(panel->Dragging);
    EXPECT_FLOAT_EQ(panel->GrabX, panel->metrics().toTwipsX(day->x() + 5));
    EXPECT_FLOAT_EQ(panel->GrabY, panel->metrics().toTwipsY(day->y() + 4));
    QTest::mouseRelease(day, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
    EXPECT_FALSE(panel->Dragging);

    QTest::mousePress(panel->lblWeekday[3], Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 4));
    EXPECT_FALSE(panel->Dragging);
    QTest::mouseRelease(panel->lblWeekday[3], Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 4));

    panel->cmbYear->setFocus();
    QTest::keyClick(panel->cmbYear, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shown(), QDate(2026, 3, 1));
}

// The width a chooser gives its entry's text, as the style lays it out.
int chooserTextRoom(const QComboBox *chooser)
{
    QStyleOptionComboBox option;
    option.initFrom(chooser);
    return chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, chooser).width()
           - 2;
}

TEST_F(DateletCalendar, HeadingsAndMonthNamesFitInEveryLocale)
{
    const char *locales[] = {"C",     "en_US", "de_DE", "fr_FR", "pt_PT", "ru_RU", "ja_JP", "zh_CN",
                             "ar_EG", "hi_IN", "fa_IR", "sw_KE", "es_ES", "it_IT", "pl_PL", "fi_FI",
                             "el_GR", "tr_TR", "ko_KR", "th_TH", "he_IL", "uk_UA", "vi_VN", "ta_IN"};
    const QLocale original;
    for (const char *name : locales) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        start();
        tool->mnuWeekNumbers->trigger();
        for (int first : {1, 2}) {
            tool->FirstWeekday = first;
            panel->ShowMonth();
            // The week column's heading fits as the weekday headings do.
            const QLabel *weekHeading = panel->lblWeekHeading;
            EXPECT_FALSE(weekHeading->text().isEmpty());
            EXPECT_LE(weekHeading->fontMetrics().horizontalAdvance(weekHeading->text()),
                      weekHeading->contentsRect().width())
                << weekHeading->text().toStdString();
            QStringList seen;
            for (const QLabel *heading : panel->lblWeekday) {
                SCOPED_TRACE(heading->text().toStdString());
                EXPECT_FALSE(heading->text().isEmpty());
                EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), heading->contentsRect().width());
                seen << heading->text();
            }
            // The same form for the whole row: all short names, or none of them.
            const QLocale locale;
            const bool shortForm = seen.contains(locale.standaloneDayName(1, QLocale::ShortFormat));
            for (int c = 0; c < 7 && shortForm; ++c)
                EXPECT_EQ(seen[c], locale.standaloneDayName(MonthLayout::isoWeekday(MonthLayout::weekdayOfColumn(c, first)),
                                                            QLocale::ShortFormat));
        }
        const int room = chooserTextRoom(panel->cmbMonth);
        const QFontMetrics metrics(panel->cmbMonth->font());
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(panel->cmbMonth->itemText(m).toStdString());
            EXPECT_LE(metrics.horizontalAdvance(panel->cmbMonth->itemText(m)), room);
        }
        // Neither chooser runs into the other or into the buttons.
        EXPECT_LE(panel->cmbMonth->geometry().right(), panel->cmbYear->geometry().left());
        EXPECT_LE(panel->cmbYear->geometry().right(), panel->cmdNext[0]->geometry().left());
        delete panel;
        panel = nullptr;
    }
    QLocale::setDefault(original);
}

TEST_F(DateletCalendar, RightPressesOnChoosersAndButtonsOpenNoPanelMenu)
{
    start();
    open();
    for (QWidget *control : std::initializer_list<QWidget *>{panel->cmbMonth, panel->cmbYear, panel->cmdNext[0],
                                                             panel->cmdNext[1]}) {
        SCOPED_TRACE(control->objectName().toStdString());
        QTest::mousePress(control, Qt::RightButton, Qt::NoModifier, QPoint(control->width() - 4, 4));
        EXPECT_FALSE(extras->menu().isVisible());
        QTest::mouseRelease(control, Qt::RightButton, Qt::NoModifier, QPoint(control->width() - 4, 4));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    QTest::mousePress(panel->lblDay[cellOf(18)], Qt::RightButton, Qt::NoModifier, QPoint(5, 4));
    EXPECT_TRUE(extras->menu().isVisible());
    EXPECT_TRUE(extras->menu().mnuClose->isVisible());
    extras->menu().hide();

    // The focused chooser has a ring round it.
    panel->cmbYear->setFocus();
    EXPECT_EQ(panel->focusRing()->target(), panel->cmbYear);
}

TEST_F(DateletCalendar, YearListDropsDownADozenYearsAroundTheChosenOne)
{
    start();
    open();
    panel->cmbYear->showPopup();
    QAbstractItemView *list = panel->cmbYear->view();
    ASSERT_TRUE(eventuallyTrue([&] { return list->isVisible(); }));
    const int rowHeight = list->sizeHintForRow(0);
    EXPECT_LE(list->viewport()->height(), 13 * rowHeight);
    EXPECT_GE(list->viewport()->height(), 8 * rowHeight);
    // 2026 is on show with years before and after it.
    const QRect chosen = list->visualRect(list->model()->index(2026 - 1900, 0));
    EXPECT_GE(chosen.top(), 3 * rowHeight);
    EXPECT_LE(chosen.bottom(), list->viewport()->height() - 3 * rowHeight);
    panel->cmbYear->hidePopup();
}

TEST_F(DateletCalendar, DayGridIsATableOfSevenColumnsNamingEachDayInFull)
{
    const struct {
        const char *locale;
        const char *month, *first, *today;
    } table[] = {
        {"en_GB", "March 2026", "Sunday, 1 March 2026", "Wednesday, 18 March 2026, today"},
        {"de_DE", "M\u00e4rz 2026", "Sonntag, 1. M\u00e4rz 2026", "Mittwoch, 18. M\u00e4rz 2026, heute"},
    };
    RecordedAccess access;
    ASSERT_TRUE(access.active());
    for (const auto &row : table) {
        SCOPED_TRACE(row.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
        start();
        open();
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(panel->dayGrid);
        ASSERT_NE(grid, nullptr);
        // A grouping, not a table, that answers as a table: screen readers read a table's
        // whole row at every row change.
        EXPECT_EQ(grid->role(), QAccessible::Grouping);
        EXPECT_EQ(grid->text(QAccessible::Name), QString::fromUtf8(row.month));
        EXPECT_TRUE(grid->state().focusable);
        QAccessibleTableInterface *days = grid->tableInterface();
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(days->rowCount(), 6);
        EXPECT_EQ(days->columnCount(), 7);
        // Monday first: the leading gap of six empty cells tells that the 1st is a Sunday.
        for (int k = 0; k < 42; ++k) {
            QAccessibleInterface *cell = days->cellAt(k / 7, k % 7);
            ASSERT_NE(cell, nullptr);
            const bool empty = k < 6 || k > 36;
            EXPECT_EQ(cell->text(QAccessible::Name).isEmpty(), empty) << "cell " << k;
            EXPECT_EQ(cell->state().invisible, empty) << "cell " << k;
            if (!empty) {
                EXPECT_EQ(cell->rect(), QRect(panel->mapToGlobal(panel->lblDay[k]->pos()), panel->lblDay[k]->size()));
            }
        }
        EXPECT_EQ(days->cellAt(0, 6)->text(QAccessible::Name), QString::fromUtf8(row.first));
        EXPECT_EQ(days->cellAt(3, 2)->text(QAccessible::Name), QString::fromUtf8(row.today));
        // The bare day numbers stay out of a screen reader's way.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(panel->lblDay[23])->state().invisible);

        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->cmdNext[i])->text(QAccessible::Name),
                      i == 0 ? "Previous month" : "Next month");
        // A chooser reads its entry as its name; its label comes by the labelled-by relation.
        const struct {
            QWidget *chooser;
            const char *label;
        } choosers[] = {{panel->cmbMonth, "Month"}, {panel->cmbYear, "Year"}};
        for (const auto &c : choosers) {
            const auto labels = QAccessible::queryAccessibleInterface(c.chooser)->relations(QAccessible::Label);
            ASSERT_EQ(labels.size(), 1) << c.label;
            EXPECT_EQ(labels[0].first->text(QAccessible::Name), c.label);
        }
        // The buttons' faces stay as they were.
        EXPECT_EQ(panel->cmdNext[0]->text(), "<");
        EXPECT_EQ(panel->cmdNext[1]->text(), ">");
        delete panel;
        panel = nullptr;
    }
}

TEST_F(DateletCalendar, KeysMoveTheDayCursorAndChangeTheMonthAndAScreenReaderIsTold)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    RecordedAccess access;
    ASSERT_TRUE(access.active());
    start();
    open();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
    // The grid comes after the buttons in the Tab order.
    panel->cmdNext[1]->setFocus();
    QTest::keyClick(panel->cmdNext[1], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel->dayGrid);
    EXPECT_EQ(panel->cursorDay(), 18); // today
    ASSERT_TRUE(eventuallyTrue([&] { return access.lastFocused() == "Wednesday, 18 March 2026, today"; }));

    const struct {
        const char *name;
        Qt::Key key;
        QDate shown, cursor;
        const char *announced; // "" when the month stays
    } table[] = {
        {"right", Qt::Key_Right, QDate(2026, 3, 1), QDate(2026, 3, 19), ""},
        {"down a week", Qt::Key_Down, QDate(2026, 3, 1), QDate(2026, 3, 26), ""},
        {"end of the month", Qt::Key_End, QDate(2026, 3, 1), QDate(2026, 3, 31), ""},
        {"right into April", Qt::Key_Right, QDate(2026, 4, 1), QDate(2026, 4, 1), "April 2026"},
        {"home", Qt::Key_Home, QDate(2026, 4, 1), QDate(2026, 4, 1), ""},
        {"left back into March", Qt::Key_Left, QDate(2026, 3, 1), QDate(2026, 3, 31), "March 2026"},
        {"page down: April has no 31st", Qt::Key_PageDown, QDate(2026, 4, 1), QDate(2026, 4, 30), "April 2026"},
        {"page up", Qt::Key_PageUp, QDate(2026, 3, 1), QDate(2026, 3, 30), "March 2026"},
        {"up a week", Qt::Key_Up, QDate(2026, 3, 1), QDate(2026, 3, 23), ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const QString before = panel->announcer->lastMessage();
        QTest::keyClick(panel->dayGrid, row.key);
        EXPECT_EQ(shown(), row.shown);
        EXPECT_EQ(panel->cursorDay(), row.cursor.day());
        const QString spoken = DayCursor::dayName(QLocale(), row.cursor, row.cursor == today, "today");
        EXPECT_EQ(access.lastFocused(), spoken);
        EXPECT_EQ(panel->dayGrid->cursorCell(), cellOf(row.cursor.day()));
        if (*row.announced) {
            EXPECT_EQ(panel->announcer->lastMessage(), row.announced);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->dayGrid)->text(QAccessible::Name), row.announced);
        } else {
            EXPECT_EQ(panel->announcer->lastMessage(), before);
        }
    }

    // The day cursor is a square frame in the text colour, unlike today's oval ring.
    const QRect cursorCell = panel->lblDay[cellOf(23)]->geometry();
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Text);
    EXPECT_EQ(panel->grab().toImage().pixelColor(cursorCell.left() + 1, cursorCell.center().y()), text);

    // The buttons and the choosers are announced too.
    panel->cmdNext[1]->click();
    EXPECT_EQ(panel->announcer->lastMessage(), "April 2026");
    panel->cmbYear->setCurrentIndex(2027 - 1900);
    EXPECT_EQ(panel->announcer->lastMessage(), "April 2027");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->dayGrid)->text(QAccessible::Name), "April 2027");

    // Another first day of the week moves every day to another cell: the cells say so.
    const auto renamedCells = [&] {
        return std::count_if(access.events.begin(), access.events.end(), [](const AccessEvent &e) {
            return e.type == QAccessible::NameChanged && e.role == QAccessible::Cell;
        });
    };
    const auto before = renamedCells();
    tool->mnuFirstWeekday[1]->trigger();
    EXPECT_EQ(renamedCells() - before, 42);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(panel->dayGrid)->tableInterface()->cellAt(0, 4)->text(
                  QAccessible::Name),
              "Thursday, 1 April 2027");

    // Without the focus no cursor is drawn; Escape from the grid still hides the panel.
    panel->cmdNext[0]->setFocus();
    ASSERT_TRUE(eventuallyTrue([&] {
        return panel->grab().toImage().pixelColor(cursorCell.left() + 1, cursorCell.center().y()) != text;
    }));
    panel->dayGrid->setFocus();
    QTest::keyClick(panel->dayGrid, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(DateletCalendar, RingAndCursorStandOutInDarkAndHighContrastPalettes)
{
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    // A high-contrast palette whose highlight is nearly the fill: the ring takes the text colour.
    QPalette highContrast = original;
    highContrast.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    highContrast.setColor(QPalette::Text, QColor(0x00, 0x00, 0x00));
    highContrast.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x00));
    highContrast.setColor(QPalette::Highlight, QColor(0xFF, 0xFF, 0x80));
    const auto ratio = [](const QColor &a, const QColor &b) {
        return Contrast::ratio(a, b);
    };
    for (const QPalette &palette : {original, dark, highContrast}) {
        SCOPED_TRACE(palette.color(QPalette::Highlight).name().toStdString());
        QApplication::setPalette(palette);
        start();
        open();
        const QColor fill = palette.color(QPalette::Active, QPalette::Base);
        EXPECT_GE(ratio(panel->shpToday->outline(), fill), 3.0);
        if (ratio(palette.color(QPalette::Active, QPalette::Highlight), fill) >= 3.0) {
            EXPECT_EQ(panel->shpToday->outline(), palette.color(QPalette::Active, QPalette::Highlight));
        }

        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
        panel->dayGrid->setFocus();
        QTest::keyClick(panel->dayGrid, Qt::Key_Right);
        const QRect cell = panel->lblDay[cellOf(19)]->geometry();
        const QColor frame = panel->grab().toImage().pixelColor(cell.left() + 1, cell.center().y());
        EXPECT_GE(ratio(frame, fill), 3.0);
        delete panel;
        panel = nullptr;
    }
    QApplication::setPalette(original);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST_F(DateletCalendar, AMonthChangedFromAButtonOrChooserLeavesTheAccessibleFocusOnIt)
{
    // A day taking the accessible focus while the keyboard is elsewhere would have a screen
    // reader announce a day the keys are not on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    RecordedAccess access;
    ASSERT_TRUE(access.active());
    start();
    open();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
    const struct {
        const char *name;
        QWidget *control;
        Qt::Key key;
        QDate shown;
    } table[] = {
        {"next month button", panel->cmdNext[1], Qt::Key_Space, QDate(2026, 4, 1)},
        {"previous month button", panel->cmdNext[0], Qt::Key_Space, QDate(2026, 3, 1)},
        {"month chooser", panel->cmbMonth, Qt::Key_Down, QDate(2026, 4, 1)},
        {"year chooser", panel->cmbYear, Qt::Key_Down, QDate(2027, 4, 1)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        row.control->setFocus();
        ASSERT_TRUE(eventuallyTrue([&] { return row.control->hasFocus(); }));
        const size_t mark = access.events.size();
        QTest::keyClick(row.control, row.key);
        ASSERT_EQ(shown(), row.shown);
        EXPECT_EQ(panel->announcer->lastMessage(), monthAndYear(QLocale(), row.shown.year(), row.shown.month()));
        for (size_t i = mark; i < access.events.size(); ++i) {
            const AccessEvent &e = access.events[i];
            EXPECT_FALSE(e.type == QAccessible::Focus && e.role == QAccessible::Cell) << e.name.toStdString();
        }
        EXPECT_TRUE(row.control->hasFocus());
    }
}
