/*
 * Paints the day marks and the keyboard cursor frame over the calendar panel and takes the keys
 * while it has focus. Other widgets give it each cell's name and rectangle, with an empty name for
 * a cell that holds no day. Key presses are passed out through keyPressed, and its focus and
 * cursor are reported to DrawnGridAccess.
 */
#include "DayGrid.h"

#include "KeyboardUse.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

DayGrid::DayGrid(QWidget *panel)
    : QWidget(panel)
{
    DrawnGridAccess::install();
    setObjectName(QStringLiteral("dayGrid"));
    // Focus comes only by Tab; mouse events go through to the widgets below.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The cursor frame depends on KeyboardUse::active, so a change in keyboard use repaints the
    // grid.
    connect(&KeyboardUse::instance(), &KeyboardUse::changed, this, qOverload<>(&QWidget::update));
}

void DayGrid::setCells(const std::array<QString, MonthLayout::CellCount> &names,
                       const std::array<QRect, MonthLayout::CellCount> &places)
{
    m_names = names;
    m_places = places;
    update();
}

void DayGrid::setRowHeaders(const std::array<QString, 6> &names, const std::array<QRect, 6> &places)
{
    // Row headers are not painted here, so no repaint is needed.
    m_headerNames = names;
    m_headerPlaces = places;
}

void DayGrid::setCursorCell(int cell)
{
    m_cursor = cell;
    update();
}

void DayGrid::setMarks(const std::array<QRect, MonthLayout::CellCount> &marks, const QColor &colour)
{
    // Identical marks and colour skip a repaint.
    if (marks == m_marks && colour == m_markColour)
        return;
    m_marks = marks;
    m_markColour = colour;
    update();
}

void DayGrid::setCursorColour(const QColor &colour)
{
    m_cursorColour = colour;
    update();
}

QString DayGrid::cellName(int row, int column) const
{
    // Cells are stored row by row, so row 1, column 2 is Columns + 2.
    return m_names[row * MonthLayout::Columns + column];
}

QRect DayGrid::cellRect(int row, int column) const
{
    const int cell = row * MonthLayout::Columns + column;
    // A cell with no day has an empty rectangle.
    return m_names[cell].isEmpty() ? QRect() : m_places[cell];
}

void DayGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const QRect &mark : m_marks)
        if (!mark.isEmpty())
            painter.fillRect(mark, m_markColour);
    // The frame is drawn only with focus, keyboard use, a cursor in 0 to CellCount - 1, and a day
    // in that cell.
    if (!hasFocus() || !KeyboardUse::active() || m_cursor < 0 || m_cursor >= MonthLayout::CellCount || m_names[m_cursor].isEmpty())
        return;
    // A square frame round the cell, unlike today's oval ring, in the days' text colour.
    painter.setPen(QPen(m_cursorColour, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel insets put the one-pixel pen on pixel centres, keeping the lines sharp.
    painter.drawRect(QRectF(m_places[m_cursor]).adjusted(1.5, 0.5, -1.5, -0.5));
}

void DayGrid::keyPressEvent(QKeyEvent *event)
{
    // Ignored first, so a receiver of keyPressed accepts the keys it uses and QWidget gets the
    // rest.
    event->ignore();
    emit keyPressed(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void DayGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    // Qt tells of the grid's own focus after this handler; the cursor's day comes after it.
    QTimer::singleShot(0, this, [this] { DrawnGridAccess::cursorMoved(this); });
}

void DayGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
