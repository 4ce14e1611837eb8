#pragma once

#include <QRect>
#include <QString>

class QWidget;

// What a grid that a widget draws itself tells assistive technology: a table of cells,
// each with a name and a place, one of them the cursor. The widget that draws the grid
// implements this; DrawnGridAccessible turns it into Qt's accessible table, so screen
// readers reach every cell and follow the cursor.
class DrawnGrid {
public:
    virtual ~DrawnGrid() = default;

    virtual int gridRows() const = 0;
    virtual int gridColumns() const = 0;
    // The cell's name as a screen reader speaks it; "" for an empty cell.
    virtual QString cellName(int row, int column) const = 0;
    // What a screen reader says after the name, when it describes the cell; "" for nothing.
    virtual QString cellDescription(int, int) const { return {}; }
    // The cell in the widget's coordinates; an empty rectangle when it is not on show.
    virtual QRect cellRect(int row, int column) const = 0;
    virtual bool cellSelected(int, int) const { return false; }
    // The cell under the cursor as row * columns + column, or -1 for none.
    virtual int cursorCell() const = 0;
    // A row's header ("Week 51"), which a screen reader says as the cursor enters the row;
    // "" for none. A grid whose first row has no header has none at all.
    virtual QString rowHeaderName(int) const { return {}; }
    // The header in the widget's coordinates.
    virtual QRect rowHeaderRect(int) const { return {}; }
};

namespace DrawnGridAccess {

// Makes Qt build the accessible table for every widget that is a DrawnGrid, and the
// notification for every Announcer. Call it before such a widget is first queried.
void install();

// The cursor moved: when the widget has the keyboard focus, the cursor's cell takes the
// accessible focus, so a screen reader speaks it.
void cursorMoved(QWidget *grid);

// Keeps a widget that only draws what another control already tells (a day number of the
// calendar's table) out of a screen reader's way: it is reported as not on show.
void hideFromAssistiveTechnology(QWidget *widget);

// The cells were renamed (a new month): each cell and the table tell of their new names.
void cellsRenamed(QWidget *grid);

} // namespace DrawnGridAccess
