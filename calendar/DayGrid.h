#pragma once

#include "DrawnGrid.h"
#include "MonthLayout.h"

#include <QWidget>

#include <array>

class QKeyEvent;

// The calendar's 42 day cells as one control: it takes part in the Tab order, draws the
// day cursor while it has the keyboard focus, hands its keys to whoever listens, and is a
// table of 7 columns for assistive technology. It lies over the day labels' area and lets
// the mouse through to the panel, so presses on the days still drag it.
class DayGrid : public QWidget, public DrawnGrid {
    Q_OBJECT
public:
    explicit DayGrid(QWidget *panel);

    // The cells' names ("" for an empty cell) and places in this widget's coordinates.
    void setCells(const std::array<QString, MonthLayout::CellCount> &names,
                  const std::array<QRect, MonthLayout::CellCount> &places);
    const std::array<QString, MonthLayout::CellCount> &cellNames() const { return m_names; }
    // The week column as the rows' headers: names ("" for none) and places in this
    // widget's coordinates. All empty when week numbers are off.
    void setRowHeaders(const std::array<QString, 6> &names, const std::array<QRect, 6> &places);
    void setCursorCell(int cell);
    // Marks under the day numbers of days with events: one place per cell, empty for none.
    void setMarks(const std::array<QRect, MonthLayout::CellCount> &marks, const QColor &colour);
    void setCursorColour(const QColor &colour);

    int gridRows() const override { return MonthLayout::CellCount / MonthLayout::Columns; }
    int gridColumns() const override { return MonthLayout::Columns; }
    QString cellName(int row, int column) const override;
    QRect cellRect(int row, int column) const override;
    int cursorCell() const override { return m_cursor; }
    QString rowHeaderName(int row) const override { return m_headerNames[row]; }
    QRect rowHeaderRect(int row) const override { return m_headerPlaces[row]; }

signals:
    // A key press; a listener that uses it accepts it, the rest go on to the panel.
    void keyPressed(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::array<QString, MonthLayout::CellCount> m_names;
    std::array<QRect, MonthLayout::CellCount> m_places;
    std::array<QString, 6> m_headerNames;
    std::array<QRect, 6> m_headerPlaces;
    std::array<QRect, MonthLayout::CellCount> m_marks;
    QColor m_markColour;
    int m_cursor = -1;
    QColor m_cursorColour;
};
