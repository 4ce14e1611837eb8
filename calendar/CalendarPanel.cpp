#include "CalendarPanel.h"

#include "AccessActivation.h"
#include "Announcer.h"
#include "Clock.h"
#include "CompactComboStyle.h"
#include "Contrast.h"
#include "DateWords.h"
#include "DateletTool.h"
#include "DayCursor.h"
#include "DayEventTexts.h"
#include "DayGrid.h"
#include "DrawnGrid.h"
#include "Extras.h"
#include "MonthLayout.h"
#include "NameFitting.h"
#include "Placement.h"
#include "Shape.h"
#include "WeekNumbers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double PanelWidth = 3855;
constexpr double PanelHeight = 2400;

// Arial at a size the layout names, scaled with the desktop's font as the panel is.
QFont arial(const QueryForm &panel, double points, bool bold)
{
    return panel.metrics().font(QStringLiteral("Arial"), points, bold);
}

void place(const QueryForm &panel, QWidget *child, const MonthLayout::TwipsRect &r)
{
    panel.placeTwips(child, r.left, r.top, r.width, r.height);
}

// A label of the grid: centred, literal text, transparent, in the ordinary label colour
// (the panel itself uses the title-bar text colour) unless another is given, and blind to
// the mouse so that its presses, moves and releases reach the panel.
QLabel *gridLabel(QueryForm *parent, bool bold,
                  const QColor &colour = QApplication::palette().color(QPalette::Active, QPalette::WindowText))
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(arial(*parent, 8.25, bold));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// The week column's colour: the days' text colour brought part of the way towards the
// calendar's fill, so the numbers read as a guide beside the days and stay legible.
QColor quieterTextColour()
{
    const QPalette colours = QApplication::palette();
    const QColor text = colours.color(QPalette::Active, QPalette::WindowText);
    const QColor fill = colours.color(QPalette::Active, QPalette::Base);
    const auto mix = [](int a, int b) { return (a * 3 + b * 2) / 5; };
    return QColor(mix(text.red(), fill.red()), mix(text.green(), fill.green()), mix(text.blue(), fill.blue()));
}

// The colour of a holiday's number: red, as calendars print their feast days, lighter on a
// dark fill, or the days' own colour where red would not stand out. The number is bold
// too, so that the colour is not all that tells a holiday.
QColor holidayColour()
{
    const QPalette colours = QApplication::palette();
    const QColor fill = colours.color(QPalette::Active, QPalette::Base);
    const QColor red = fill.lightness() < 128 ? QColor(255, 150, 150) : QColor(192, 0, 0);
    return Contrast::markColour(red, fill, colours.color(QPalette::Active, QPalette::WindowText));
}

void setTextColour(QLabel *label, const QColor &colour)
{
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// A word that starts a sentence or a name: "week" becomes "Week".
QString capitalised(const QString &word, const QLocale &locale)
{
    return locale.toUpper(word.left(1)) + word.mid(1);
}

// The year chooser drops down a dozen years with the chosen one in the middle, instead
// of a column of all 201 as high as the screen.
class YearChooser : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QComboBox::showPopup();
        view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
    }
};

// The width a chooser has for the text of its entry, in pixels.
int textRoom(const QComboBox *chooser)
{
    QStyleOptionComboBox option;
    option.initFrom(chooser);
    option.editable = false;
    const QRect field =
        chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, chooser);
    return field.width() - 2; // the label is drawn one pixel inside the field on each side
}

} // namespace

CalendarPanel::CalendarPanel(Extras &extras, DateletTool &tool)
    : m_extras(extras)
    , m_tool(tool)
{
    // The controls' own font, unless one of them names another.
    setFont(arial(*this, 8.25, false));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setFont(arial(*this, 9, true));
    lblTitle->move(metrics().toPixelsX(120), metrics().toPixelsY(120));

    cmbMonth = new QComboBox(this);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbYear = new YearChooser(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setMaxVisibleItems(12);
    // The choosers' labels for screen readers, which read a chooser's entry as its name and
    // its label from the label whose buddy it is. Never on show: the panel has no room.
    for (QComboBox *chooser : {cmbMonth, cmbYear}) {
        auto *label = new QLabel(chooser == cmbMonth ? QStringLiteral("Month") : QStringLiteral("Year"), this);
        label->setObjectName(chooser == cmbMonth ? QStringLiteral("lblMonth") : QStringLiteral("lblYear"));
        label->setBuddy(chooser);
        label->hide();
        chooser->setAccessibleName(label->text());
    }
    auto *comboStyle = new CompactComboStyle(this);
    cmbMonth->setStyle(comboStyle);
    cmbYear->setStyle(comboStyle);

    const char *captions[2] = {"<", ">"};
    const char *tips[2] = {"Previous month", "Next month"};
    for (int i = 0; i < 2; ++i) {
        cmdNext[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdNext[i]->setObjectName(QStringLiteral("cmdNext%1").arg(i));
        cmdNext[i]->setFont(arial(*this, 8.25, true));
        cmdNext[i]->setToolTip(QString::fromLatin1(tips[i]));
        cmdNext[i]->setAccessibleName(QString::fromLatin1(tips[i]));
        connect(cmdNext[i], &QPushButton::clicked, this, [this, i] { cmdNextClick(i); });
    }
    placeTwips(cmdNext[0], 3240, 0, 255, 315);
    placeTwips(cmdNext[1], 3480, 0, 255, 315);

    // The backdrop first, so the headings and days lie above it.
    shpCalendar = new Shape(Shape::Kind::RoundedRectangle, this);
    shpCalendar->setObjectName(QStringLiteral("shpCalendar"));
    shpCalendar->setFill(QApplication::palette().color(QPalette::Active, QPalette::Base));
    shpCalendar->setOutline(QApplication::palette().color(QPalette::Active, QPalette::Dark), 1);

    // Above the backdrop, below the day numbers it frames: the day cursor shows through them.
    dayGrid = new DayGrid(this);
    const QPalette colours = QApplication::palette();
    const QColor fill = colours.color(QPalette::Active, QPalette::Base);
    dayGrid->setCursorColour(Contrast::markColour(colours.color(QPalette::Active, QPalette::Text), fill,
                                                  colours.color(QPalette::Active, QPalette::WindowText)));
    setTabOrder(cmdNext[1], dayGrid);
    connect(dayGrid, &DayGrid::keyPressed, this, &CalendarPanel::dayKey);
    connect(&m_tool.calendars(), &CalendarSet::eventsChanged, this, &CalendarPanel::ShowMonth);

    for (int c = 0; c < 7; ++c) {
        lblWeekday[c] = gridLabel(this, true);
        lblWeekday[c]->setObjectName(QStringLiteral("lblWeekday%1").arg(c));
    }
    for (int k = 0; k < MonthLayout::CellCount; ++k) {
        lblDay[k] = gridLabel(this, false);
        lblDay[k]->setObjectName(QStringLiteral("lblDay%1").arg(k));
        // The day grid's table names each day in full; the bare numbers would say it twice.
        DrawnGridAccess::hideFromAssistiveTechnology(lblDay[k]);
    }

    // The week column never moves: the rest of the calendar makes room for it. Like
    // every label of the grid it takes no focus, so no keyboard walk stops on it.
    lblWeekHeading = gridLabel(this, true, quieterTextColour());
    lblWeekHeading->setObjectName(QStringLiteral("lblWeekHeading"));
    place(*this, lblWeekHeading, MonthLayout::weekHeadingRect());
    lblWeekHeading->hide();
    for (int r = 0; r < WeekNumbers::Rows; ++r) {
        lblWeek[r] = gridLabel(this, false, quieterTextColour());
        lblWeek[r]->setObjectName(QStringLiteral("lblWeek%1").arg(r));
        // The day grid's rows are headed by these numbers, named in full; the labels
        // themselves would say them again.
        DrawnGridAccess::hideFromAssistiveTechnology(lblWeek[r]);
        place(*this, lblWeek[r], MonthLayout::weekCellRect(r));
        lblWeek[r]->hide();
    }

    shpToday = new Shape(Shape::Kind::Oval, this);
    shpToday->setObjectName(QStringLiteral("shpToday"));
    // The selection colour where it stands out from the calendar's fill (a dark palette's
    // often does not), else the text colour.
    shpToday->setOutline(Contrast::markColour(colours.color(QPalette::Active, QPalette::Highlight), fill,
                                              colours.color(QPalette::Active, QPalette::Text)),
                         2);
    place(*this, shpToday, MonthLayout::ringRect(0));
    shpToday->hide();

    announcer = new Announcer(this);
    // A screen reader that starts later hears the month already on show named in full.
    new AccessActivation(this, [this] { nameForScreenReaders(); });

    connect(cmbMonth, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingSelection)
            ShowMonth();
    });
    connect(cmbYear, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingSelection)
            ShowMonth();
    });

    // Escape on a chooser or button closes the panel as it does on the panel itself.
    for (QWidget *control : {static_cast<QWidget *>(cmbMonth), static_cast<QWidget *>(cmbYear),
                             static_cast<QWidget *>(cmdNext[0]), static_cast<QWidget *>(cmdNext[1])})
        control->installEventFilter(this);

    placeCalendar();
}

int CalendarPanel::weekIndent() const
{
    return m_tool.ShowWeekNumbers ? MonthLayout::WeekColumnWidth : 0;
}

std::array<CalendarPanel::TopControl, 4> CalendarPanel::topRow() const
{
    return {{{cmbMonth, 1080, 1215}, {cmbYear, 2400, 735}, {cmdNext[0], 3240, 255}, {cmdNext[1], 3480, 255}}};
}

void CalendarPanel::placeCalendar()
{
    const int indent = weekIndent();
    // The panel keeps a fixed size; only the week column changes it.
    setFixedSize(metrics().toPixelsX(PanelWidth + indent), metrics().toPixelsY(PanelHeight));
    place(*this, shpCalendar, MonthLayout::calendarRect(indent));
    for (int c = 0; c < 7; ++c)
        place(*this, lblWeekday[c], MonthLayout::weekdayRect(c, indent));
    for (int k = 0; k < MonthLayout::CellCount; ++k)
        place(*this, lblDay[k], MonthLayout::dayCellRect(k, indent));
    lblWeekHeading->setVisible(indent > 0);
    QRect days;
    for (const QLabel *cell : lblDay)
        days |= cell->geometry();
    dayGrid->setGeometry(days);
    refreshDayGrid();
    // The choosers and buttons stay over the calendar's right-hand part, at their heights.
    for (const TopControl &top : topRow()) {
        const QRectF now = twipsRect(top.control);
        placeTwips(top.control, top.left + indent, now.top(), top.width, now.height());
    }
    keepInsideScreen();
}

void CalendarPanel::keepInsideScreen()
{
    if (!isVisible())
        return;
    // The margins of the panel's placement: where placing it at its own top-left corner
    // would push it back left, it goes there. It is never moved the other way.
    PlacementInput in;
    in.pointerPixels = pos();
    in.twipsPerPixelX = metrics().twipsPerPixelX;
    in.twipsPerPixelY = metrics().twipsPerPixelY;
    in.screenOriginTwips = QPointF(metrics().leftTwips(), metrics().topTwips());
    in.screenTwips = QSizeF(metrics().widthTwips(), metrics().heightTwips());
    in.panelTwips = QSizeF(widthTwips(), heightTwips());
    const double left = placePanel(in).x();
    if (metrics().toPixelsX(left) < x())
        moveTwips(left, topTwips());
}

void CalendarPanel::load()
{
    setWindowTitle(m_extras.title());
    setWindowIcon(m_extras.icon());
    lblTitle->setText(windowTitle());
    lblTitle->adjustSize();

    const QLocale locale;
    m_settingSelection = true;
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(locale.standaloneMonthName(m, QLocale::LongFormat));
    for (int y = MonthLayout::FirstYear; y <= MonthLayout::LastYear; ++y)
        cmbYear->addItem(QString::number(y));
    // Filling a list selects its first entry; nothing is chosen until today's month is.
    cmbMonth->setCurrentIndex(-1);
    cmbYear->setCurrentIndex(-1);
    m_settingSelection = false;

    for (const TopControl &top : topRow())
        centreAboveCalendar(top.control, top.left + weekIndent(), top.width);
    fitMonthNames();

    GoToToday();
}

void CalendarPanel::centreAboveCalendar(QWidget *control, double left, double width)
{
    // A button keeps the height it was given; a chooser has the height its style asks for.
    const double height = qobject_cast<QComboBox *>(control) ? metrics().toTwipsY(control->sizeHint().height())
                                                              : twipsRect(control).height();
    const long top = std::lround(MonthLayout::CalendarRect.top - height) / 2;
    placeTwips(control, left, static_cast<double>(top), width, height);
}

void CalendarPanel::fitMonthNames()
{
    // The full names where the widest fits the chooser, else the short ones; where even
    // those are too wide the chooser's font gets smaller until they fit.
    const QLocale locale;
    QStringList full, abbreviated;
    for (int m = 1; m <= 12; ++m) {
        full << locale.standaloneMonthName(m, QLocale::LongFormat);
        abbreviated << locale.standaloneMonthName(m, QLocale::ShortFormat);
    }
    const int room = textRoom(cmbMonth);
    QFont font = cmbMonth->font();
    const auto fitsIn = [&room](const QFont &f) {
        return [metrics = QFontMetrics(f), room](const QString &name) {
            return metrics.horizontalAdvance(name) <= room;
        };
    };
    int chosen = NameFitting::firstFitting({full, abbreviated}, fitsIn(font));
    while (chosen < 0 && font.pointSizeF() > metrics().points(6)) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        chosen = NameFitting::firstFitting({abbreviated}, fitsIn(font)) == 0 ? 1 : -1;
    }
    cmbMonth->setFont(font);
    const QStringList &names = chosen == 0 ? full : abbreviated;
    for (int i = 0; i < names.size() && i < cmbMonth->count(); ++i)
        cmbMonth->setItemText(i, names[i]);
}

int CalendarPanel::firstListedYear() const
{
    return cmbYear->count() > 0 ? cmbYear->itemText(0).toInt() : MonthLayout::FirstYear;
}

void CalendarPanel::ShowMonth()
{
    const QLocale locale;
    const int first = m_tool.FirstWeekday;
    QStringList shortNames, narrowNames;
    for (int c = 0; c < 7; ++c) {
        const int day = MonthLayout::isoWeekday(MonthLayout::weekdayOfColumn(c, first));
        shortNames << locale.standaloneDayName(day, QLocale::ShortFormat);
        narrowNames << locale.standaloneDayName(day, QLocale::NarrowFormat);
        lblWeekday[c]->setToolTip(locale.standaloneDayName(day, QLocale::LongFormat));
    }
    // A short name that is a whole word would run into its neighbours.
    const QFontMetrics headingMetrics(lblWeekday[0]->font());
    const int headingRoom = lblWeekday[0]->contentsRect().width();
    const QStringList headings = NameFitting::weekdayHeadings(shortNames, narrowNames, [&](const QString &name) {
        return headingMetrics.horizontalAdvance(name) <= headingRoom;
    });
    for (int c = 0; c < 7; ++c)
        lblWeekday[c]->setText(headings[c]);

    shpToday->hide();

    const int monthIndex = cmbMonth->currentIndex();
    const int yearIndex = cmbYear->currentIndex();
    if (monthIndex < 0 || yearIndex < 0) {
        // No month chosen yet (today lies outside the years listed): an empty grid.
        for (QLabel *cell : lblDay)
            cell->hide();
        hideWeekNumbers();
        m_dayNames.fill(QString());
        m_marked.fill(false);
        m_cursorCell = -1;
        refreshDayGrid();
        return;
    }

    const int month = monthIndex + 1;
    const int year = firstListedYear() + yearIndex;
    const MonthLayout::Month layout = MonthLayout::layMonth(year, month, first);
    const QDate today = Clock::today();
    const bool named = QAccessible::isActive();
    // Without calendars chosen, nothing of the events is read or drawn.
    m_monthEvents = m_tool.calendars().choices().empty() ? MonthDays() : m_tool.calendars().month(year, month);
    for (int k = 0; k < MonthLayout::CellCount; ++k) {
        const int day = layout.dayOfCell(k);
        m_marked[k] = false;
        if (day == 0) {
            m_dayNames[k].clear();
            lblDay[k]->hide();
            continue;
        }
        const QDate date(year, month, day);
        // The word for today comes from the locale data, read only for a screen reader;
        // without one, today is named by its date alone, as every other day.
        m_dayNames[k] = DayCursor::dayName(locale, date, date == today && named, named ? todayWordRead() : QString());
        lblDay[k]->setText(QString::number(day));
        lblDay[k]->setToolTip(locale.toString(date, QLocale::LongFormat));
        showEvents(k, date);
        lblDay[k]->show();
        if (date == today) {
            place(*this, shpToday, MonthLayout::ringRect(k, weekIndent()));
            shpToday->show();
            shpToday->raise();
        }
    }
    if (weekIndent() > 0)
        showWeekColumn(headings, year, month);
    else
        hideWeekNumbers();

    m_cursorDay = DayCursor::dayIn(m_cursorDay, year, month);
    m_cursorCell = layout.cellOfDay(m_cursorDay);
    const bool renamed = dayGrid->cellNames() != m_dayNames;
    refreshDayGrid();
    // A new month: the table takes its name, a screen reader is told of it and of the
    // cursor's day. Cells renamed for any reason (a new month, another first day of the
    // week, a new today) say so, for screen readers keep the names they have read.
    const int shown = year * 12 + monthIndex;
    const bool newMonth = shown != m_shownMonth;
    if (newMonth && named) {
        const QString caption = monthAndYear(locale, year, month);
        dayGrid->setAccessibleName(caption);
        if (m_shownMonth >= 0 && m_announceMonth)
            announcer->announce(caption);
    }
    if (renamed)
        DrawnGridAccess::cellsRenamed(dayGrid);
    if (newMonth && m_shownMonth >= 0)
        DrawnGridAccess::cursorMoved(dayGrid);
    m_shownMonth = shown;
}

void CalendarPanel::announceOpening()
{
    const int monthIndex = cmbMonth->currentIndex();
    const int yearIndex = cmbYear->currentIndex();
    if (monthIndex < 0 || yearIndex < 0 || !QAccessible::isActive())
        return;
    const QLocale locale;
    const QString today = locale.toString(Clock::today(), QLocale::LongFormat);
    announcer->announce(monthAndYear(locale, firstListedYear() + yearIndex, monthIndex + 1) + QStringLiteral(". ")
                        + capitalised(todayWordRead(), locale) + QStringLiteral(": ") + today);
}

void CalendarPanel::nameForScreenReaders()
{
    // Redrawn as a month not yet shown: the grid takes the month's name and the cells
    // theirs, with nothing announced, for the screen reader reads the window itself.
    m_shownMonth = -1;
    ShowMonth();
}

const QString &CalendarPanel::todayWordRead()
{
    if (m_todayWord.isNull())
        m_todayWord = todayWord(QLocale());
    return m_todayWord;
}

const WeekWords &CalendarPanel::weekWordsRead()
{
    if (!m_weekWordsRead) {
        m_weekWords = weekWordsOf(QLocale());
        m_weekWordsRead = true;
    }
    return m_weekWords;
}

void CalendarPanel::showEvents(int k, const QDate &date)
{
    const std::vector<DayEvent> &events = m_monthEvents[date.day() - 1];
    const bool holiday = std::any_of(events.begin(), events.end(), [](const DayEvent &e) { return e.holiday; });
    setTextColour(lblDay[k], holiday ? holidayColour() : QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    if (lblDay[k]->font().bold() != holiday)
        lblDay[k]->setFont(arial(*this, 8.25, holiday));
    if (events.empty())
        return;
    const QLocale locale;
    m_marked[k] = std::any_of(events.begin(), events.end(), [](const DayEvent &e) { return !e.holiday; });
    lblDay[k]->setToolTip(DayEventTexts::dayTip(locale, date, events));
    if (!m_dayNames[k].isEmpty())
        m_dayNames[k] += DayEventTexts::spokenEvents(locale, events);
}

void CalendarPanel::refreshDayGrid()
{
    std::array<QRect, MonthLayout::CellCount> places;
    std::array<QRect, MonthLayout::CellCount> marks;
    for (int k = 0; k < MonthLayout::CellCount; ++k) {
        places[k] = lblDay[k]->geometry().translated(-dayGrid->pos());
        if (!m_marked[k])
            continue;
        // A short dash, twice as wide as it is thick, under the middle of the number and
        // apart from it: a mark of its own, not an underline.
        const QFontMetrics metrics(lblDay[k]->font());
        const QRect cell = places[k];
        const int thickness = std::max(2, metrics.height() / 7);
        const int baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
        const int top = std::min(baseline + std::max(2, metrics.descent() * 2 / 3), cell.bottom() - thickness + 1);
        marks[k] = QRect(cell.center().x() - thickness + 1, top, 2 * thickness, thickness);
    }
    dayGrid->setCells(m_dayNames, places);
    dayGrid->setCursorCell(m_cursorCell);
    const QPalette colours = QApplication::palette();
    dayGrid->setMarks(marks, Contrast::markColour(colours.color(QPalette::Active, QPalette::WindowText),
                                                  colours.color(QPalette::Active, QPalette::Base),
                                                  colours.color(QPalette::Active, QPalette::Text)));
}

void CalendarPanel::showCursorTip()
{
    if (m_cursorCell < 0 || m_cursorDay < 1 || m_monthEvents[m_cursorDay - 1].empty()) {
        QToolTip::hideText();
        return;
    }
    const QRect cell = lblDay[m_cursorCell]->geometry();
    QToolTip::showText(mapToGlobal(cell.bottomLeft()), lblDay[m_cursorCell]->toolTip(), dayGrid,
                       cell.translated(-dayGrid->pos()));
}

void CalendarPanel::dayKey(QKeyEvent *event)
{
    const int monthIndex = cmbMonth->currentIndex();
    const int yearIndex = cmbYear->currentIndex();
    if (monthIndex < 0 || yearIndex < 0)
        return;
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        cmdNextClick(event->key() == Qt::Key_PageUp ? 0 : 1);
        event->accept();
        return;
    }
    DayCursor::Key key;
    switch (event->key()) {
    case Qt::Key_Left: key = DayCursor::Key::Left; break;
    case Qt::Key_Right: key = DayCursor::Key::Right; break;
    case Qt::Key_Up: key = DayCursor::Key::Up; break;
    case Qt::Key_Down: key = DayCursor::Key::Down; break;
    case Qt::Key_Home: key = DayCursor::Key::MonthStart; break;
    case Qt::Key_End: key = DayCursor::Key::MonthEnd; break;
    default: return; // Escape and the rest go on to the panel
    }
    event->accept();
    const int year = firstListedYear() + yearIndex;
    const QDate next = DayCursor::after(QDate(year, monthIndex + 1, m_cursorDay), key);
    m_cursorDay = next.day();
    if (next.year() != year || next.month() != monthIndex + 1) {
        m_settingSelection = true;
        cmbYear->setCurrentIndex(next.year() - firstListedYear());
        cmbMonth->setCurrentIndex(next.month() - 1);
        m_settingSelection = false;
        ShowMonth(); // tells of the new month and of the cursor's day
        showCursorTip();
        return;
    }
    m_cursorCell = MonthLayout::layMonth(year, monthIndex + 1, m_tool.FirstWeekday).cellOfDay(m_cursorDay);
    dayGrid->setCursorCell(m_cursorCell);
    DrawnGridAccess::cursorMoved(dayGrid);
    showCursorTip();
}

void CalendarPanel::showWeekColumn(const QStringList &weekdayHeadings, int year, int month)
{
    const QLocale locale;
    const QFontMetrics headingMetrics(lblWeekHeading->font());
    const int headingRoom = lblWeekHeading->contentsRect().width();
    const WeekWords &words = weekWordsRead();
    lblWeekHeading->setText(NameFitting::weekHeading(
        words.abbreviated, words.narrow, weekdayHeadings,
        [&](const QString &word) { return headingMetrics.horizontalAdvance(word) <= headingRoom; }));
    const QString week = capitalised(words.wide, locale);
    lblWeekHeading->setToolTip(week);
    lblWeekHeading->setAccessibleName(week);

    const std::array<int, WeekNumbers::Rows> weeks = WeekNumbers::monthRows(year, month, m_tool.FirstWeekday);
    std::array<QString, WeekNumbers::Rows> headers;
    std::array<QRect, WeekNumbers::Rows> places;
    for (int r = 0; r < WeekNumbers::Rows; ++r) {
        if (weeks[r] == 0) {
            lblWeek[r]->hide();
            continue;
        }
        // Written as the days are; named in full for screen readers ("Week 50").
        const QString name = week + QLatin1Char(' ') + locale.toString(weeks[r]);
        lblWeek[r]->setText(QString::number(weeks[r]));
        lblWeek[r]->setToolTip(name);
        lblWeek[r]->setAccessibleName(name);
        lblWeek[r]->show();
        headers[r] = name;
        places[r] = lblWeek[r]->geometry().translated(-dayGrid->pos());
    }
    dayGrid->setRowHeaders(headers, places);
}

void CalendarPanel::hideWeekNumbers()
{
    for (QLabel *cell : lblWeek)
        cell->hide();
    dayGrid->setRowHeaders({}, {});
}

void CalendarPanel::GoToToday()
{
    const QDate today = Clock::today();
    if (today.year() < MonthLayout::FirstYear || today.year() > MonthLayout::LastYear) {
        m_extras.message(MessageIcon::Information,
                         m_extras.title() + QStringLiteral(" can only show dates between the years 1900 and 2100."));
    } else {
        m_cursorDay = today.day();
        m_settingSelection = true;
        cmbMonth->setCurrentIndex(today.month() - 1);
        cmbYear->setCurrentIndex(today.year() - firstListedYear());
        m_settingSelection = false;
    }
    ShowMonth();
}

void CalendarPanel::goToTodayFromMenu()
{
    m_announceMonth = focusWidget() != dayGrid;
    GoToToday();
    m_announceMonth = true;
}

void CalendarPanel::cmdNextClick(int index)
{
    const int month = cmbMonth->currentIndex();
    const int year = cmbYear->currentIndex();
    // With no month on show there is nothing to step from.
    if (month < 0 || year < 0)
        return;
    const int lastYear = cmbYear->count() - 1;

    m_settingSelection = true;
    bool changed = true;
    if (index == 1) {
        if (month < 11) {
            cmbMonth->setCurrentIndex(month + 1);
        } else if (year < lastYear) {
            cmbYear->setCurrentIndex(year + 1);
            cmbMonth->setCurrentIndex(0);
        } else {
            changed = false;
        }
    } else {
        if (month > 0) {
            cmbMonth->setCurrentIndex(month - 1);
        } else if (year > 0) {
            cmbYear->setCurrentIndex(year - 1);
            cmbMonth->setCurrentIndex(11);
        } else {
            changed = false;
        }
    }
    m_settingSelection = false;
    if (changed)
        ShowMonth();
}

bool CalendarPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        watched != this) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QueryForm::eventFilter(watched, event);
}
