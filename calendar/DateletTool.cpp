/*
 * Builds the calendar tool's menu items, fills them from the settings, and writes each later
 * choice back to the settings before redrawing the panel. addMenuItems creates the actions that
 * loadExtras then labels and ticks. loadExtras also hands the saved calendar files to the calendar
 * set. Reading problems the set reports are queued and shown one box at a time from the event
 * loop. The calendars dialog is made on first use and kept for later openings.
 */
#include "DateletTool.h"

#include "CalendarPanel.h"
#include "CalendarsDialog.h"
#include "Clock.h"
#include "Extras.h"
#include "MainMenu.h"
#include "ToolIcon.h"
#include "MonthLayout.h"

#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QTimer>

DateletTool::~DateletTool()
{
    // The dialog works on this tool's calendars.
    delete m_calendarsDialog;
}

QIcon DateletTool::icon() const
{
    return toolIcon(QStringLiteral("datelet"));
}

QString DateletTool::splashHint() const
{
    return QStringLiteral("Click on the icon the the Start Bar to open Datelet");
}

void DateletTool::addMenuItems(MainMenu &menu, Extras &extras)
{
    // Kept for settings writes and messages; the choice handlers dereference it, so they rely on
    // this having run.
    m_extras = &extras;

    mnuToday = new QAction(QStringLiteral("Go to today's date"), &menu);
    mnuToday->setObjectName(QStringLiteral("mnuToday"));
    // m_panel is a QPointer, null before createPanel and after the panel is deleted.
    QObject::connect(mnuToday, &QAction::triggered, &menu, [this] {
        if (m_panel)
            m_panel->goToTodayFromMenu();
    });

    mnuFirstWeekdayMenu = new QMenu(QStringLiteral("First day of the week"), &menu);
    mnuFirstWeekdayRoot = mnuFirstWeekdayMenu->menuAction();
    mnuFirstWeekdayRoot->setObjectName(QStringLiteral("mnuFirstWeekdayRoot"));
    // Slots 1 to 7 only; their text is the locale's day names, set in loadExtras.
    for (int i = 1; i <= 7; ++i) {
        QAction *item = mnuFirstWeekdayMenu->addAction(QString());
        item->setObjectName(QStringLiteral("mnuFirstWeekday%1").arg(i));
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, &menu, [this, i] { firstWeekdayChosen(i); });
        mnuFirstWeekday[i] = item;
    }

    mnuWeekNumbers = new QAction(QStringLiteral("Show week numbers"), &menu);
    mnuWeekNumbers->setObjectName(QStringLiteral("mnuWeekNumbers"));
    mnuWeekNumbers->setCheckable(true);
    QObject::connect(mnuWeekNumbers, &QAction::triggered, &menu, [this](bool checked) { weekNumbersChosen(checked); });

    mnuCalendars = new QAction(QStringLiteral("Calendars..."), &menu);
    mnuCalendars->setObjectName(QStringLiteral("mnuCalendars"));
    QObject::connect(mnuCalendars, &QAction::triggered, &menu, [this] { showCalendarsDialog(); });

    menu.insertBeforeFirstBar(mnuToday);
    menu.insertBeforeFirstBar(mnuFirstWeekdayRoot);
    menu.insertBeforeFirstBar(mnuWeekNumbers);
    menu.insertBeforeFirstBar(mnuCalendars);
}

void DateletTool::loadExtras(Extras &extras)
{
    const QLocale locale;
    // The menu counts 1 = Sunday, so each index goes through MonthLayout::isoWeekday before
    // QLocale names the day.
    for (int i = 1; i <= 7; ++i)
        mnuFirstWeekday[i]->setText(locale.standaloneDayName(MonthLayout::isoWeekday(i), QLocale::LongFormat));
    // The result indexes the menu array on the next line, so it has to lie in 1 to 7; the default
    // 2 is Monday.
    FirstWeekday = extras.settings().ReadIntSetting(QStringLiteral("General"), QStringLiteral("First Day Of Week"), 2, 1, 7);
    mnuFirstWeekday[FirstWeekday]->setChecked(true);
    ShowWeekNumbers =
        extras.settings().ReadBoolSetting(QStringLiteral("General"), QStringLiteral("Show Week Numbers"), false);
    mnuWeekNumbers->setChecked(ShowWeekNumbers);

    // Connected before setChoices so problems found while reading the saved files reach the user.
    QObject::connect(&m_calendars, &CalendarSet::fileHasProblems, &m_calendars,
                     [this](const QString &path, const std::vector<CalendarProblem> &problems) { warnOfProblems(path, problems); });
    m_calendars.setChoices(readCalendarChoices(extras.settings()));
}

void DateletTool::calendarsChosen(const std::vector<CalendarChoice> &choices)
{
    // Stored before being applied, so the settings hold the list even while the files are still
    // being read.
    writeCalendarChoices(m_extras->settings(), choices);
    m_calendars.setChoices(choices);
}

void DateletTool::showCalendarsDialog()
{
    if (!m_calendarsDialog) {
        // The dialog has no parent and the destructor deletes it. The search for desktop calendars
        // runs only here, so later openings reuse the same found list.
        m_calendarsDialog = new CalendarsDialog(m_calendars, findDesktopCalendars(UserFolders::ofUser()),
                                                [this](const std::vector<CalendarChoice> &choices) { calendarsChosen(choices); });
    }
    // Raising and activating bring an already open dialog in front instead of leaving it behind
    // other windows.
    m_calendarsDialog->show();
    m_calendarsDialog->raise();
    m_calendarsDialog->activateWindow();
}

CalendarsDialog *DateletTool::calendarsDialog() const
{
    return m_calendarsDialog;
}

void DateletTool::warnOfProblems(const QString &path, const std::vector<CalendarProblem> &problems)
{
    const QString file = QDir::toNativeSeparators(path);
    // Only the first problem is quoted, so problems must not be empty.
    const CalendarProblem &first = problems.front();
    QString text;
    // A line of zero or less means the whole file failed; otherwise the line is named, and three
    // problems add "There are 2 more problems after it."
    if (first.line <= 0) {
        text = QStringLiteral("%1 cannot open the calendar file %2: %3.").arg(title(), file, first.what);
    } else {
        text = QStringLiteral("%1 could not read all of the calendar file %2.\n\nLine %3: %4.")
                   .arg(title(), file).arg(first.line).arg(first.what);
        if (problems.size() > 1)
            text += QString::fromLatin1(problems.size() == 2 ? " There is %1 more problem after it." : " There are %1 more problems after it.")
                        .arg(problems.size() - 1);
        text += QStringLiteral("\n\nThe events that could be read are shown.");
    }
    m_warnings.push_back(text);
    // Not from inside the reading: the box waits for the user while the rest reads on.
    if (!m_warning)
        QTimer::singleShot(0, &m_calendars, [this] { showNextWarning(); });
}

void DateletTool::showNextWarning()
{
    // The message box waits for the user; any timer that fires meanwhile finds m_warning set and
    // returns, so boxes never stack.
    if (m_warning || m_warnings.empty() || !m_extras)
        return;
    m_warning = true;
    // Copied before pop_front destroys the front entry.
    const QString text = m_warnings.front();
    m_warnings.pop_front();
    m_extras->message(MessageIcon::Warning, text);
    m_warning = false;
    // Warnings queued while the box was open had their timers return early, so the next one is
    // scheduled here.
    if (!m_warnings.empty())
        QTimer::singleShot(0, &m_calendars, [this] { showNextWarning(); });
}

QueryForm *DateletTool::createPanel(Extras &extras)
{
    auto *panel = new CalendarPanel(extras, *this);
    m_panel = panel;
    panel->load();
    return panel;
}

void DateletTool::SetMenuMode(bool trayMode)
{
    // In tray mode all four calendar items are hidden; they show again when tray mode is off.
    mnuToday->setVisible(!trayMode);
    mnuFirstWeekdayRoot->setVisible(!trayMode);
    mnuWeekNumbers->setVisible(!trayMode);
    mnuCalendars->setVisible(!trayMode);
}

void DateletTool::beforeShowPanel()
{
    if (m_panel)
        m_panel->ShowMonth();
}

void DateletTool::focusAfterShow()
{
    if (m_panel)
        m_panel->announceOpening();
}

void DateletTool::firstWeekdayChosen(int index)
{
    if (index == FirstWeekday) {
        // Choosing the checked item again changes nothing; the click has already
        // toggled its mark off, so put it back.
        mnuFirstWeekday[index]->setChecked(true);
        return;
    }
    // The submenu's items are not exclusive, so the previous tick is cleared by hand.
    mnuFirstWeekday[FirstWeekday]->setChecked(false);
    mnuFirstWeekday[index]->setChecked(true);
    FirstWeekday = index;
    m_extras->settings().WriteSetting(QStringLiteral("General"), QStringLiteral("First Day Of Week"),
                                      QString::number(index));
    if (m_panel)
        m_panel->ShowMonth();
}

void DateletTool::weekNumbersChosen(bool shown)
{
    ShowWeekNumbers = shown;
    m_extras->settings().WriteSetting(QStringLiteral("General"), QStringLiteral("Show Week Numbers"),
                                      shown ? QStringLiteral("True") : QStringLiteral("False"));
    if (m_panel) {
        // The week-number column changes the layout, so the calendar is placed again before the
        // month is drawn.
        m_panel->placeCalendar();
        m_panel->ShowMonth();
    }
}

CalendarPanel *DateletTool::panel() const
{
    return m_panel;
}

bool DateletTool::panelLoadHasMessage() const
{
    // With today's year outside FirstYear to LastYear, the panel's load has a message to give.
    const int year = Clock::today().year();
    return year < MonthLayout::FirstYear || year > MonthLayout::LastYear;
}
