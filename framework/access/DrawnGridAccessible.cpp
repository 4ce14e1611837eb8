/*
 * Builds Qt accessible objects, through one factory that install registers, for DrawnGrid widgets,
 * for Announcer and for widgets marked hidden. A grid becomes a GridTable whose children are its
 * cells, then its row headers, then the widget's own controls. Cells and headers are small
 * GridPart objects made on first request, registered with Qt and kept by id until the table goes.
 * Each part holds only its widget and index and asks the DrawnGrid afresh for names, rectangles
 * and states. cursorMoved and cellsRenamed send events whose child index is the cell index, which
 * matches because cells come first.
 */
#include "DrawnGrid.h"

#include "Announcer.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class GridCell;

// Whether the grid has a column of row headers, told by its first row.
bool hasRowHeaders(const DrawnGrid *grid)
{
    // Every row is checked, and one non-empty header name anywhere gives the table a header
    // column.
    for (int row = 0; row < grid->gridRows(); ++row) {
        if (!grid->rowHeaderName(row).isEmpty())
            return true;
    }
    return false;
}

// A drawn grid as an accessible table: its cells first, row by row, then the widget's
// own child controls (the character grid holds its scroll bar).
// Its role is a grouping, not a table, though it answers as a table: a screen reader reads
// a whole row of a table at every move to another row (for a list of records, where a row
// is one thing), while each cell of these grids is a thing of its own (a character, a
// day). Through the table interface it still finds the rows, columns and row headers.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The grid pointer is the same object as the widget, seen through its DrawnGrid base.
    GridTable(QWidget *widget, DrawnGrid *grid)
        : QAccessibleWidget(widget, QAccessible::Grouping)
        , m_grid(grid)
    {
    }

    // Qt keeps registered interfaces until told to delete them, so the table removes each one it
    // made.
    ~GridTable() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : std::as_const(m_headers))
            QAccessible::deleteAccessibleInterface(id);
    }

    DrawnGrid *grid() const { return m_grid; }
    int cellCount() const { return m_grid->gridRows() * m_grid->gridColumns(); }
    // The row headers follow the cells among the children, when the grid has them.
    int headerCount() const { return hasRowHeaders(m_grid) ? m_grid->gridRows() : 0; }
    // For 6 rows of 7 columns with headers, cells are 0–41, headers 42–47 and the widget's own
    // controls start at 48.
    int ownChildrenStart() const { return cellCount() + headerCount(); }

    // Only the table interface is added; every other request gets the widget's own answer.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        return s;
    }

    int childCount() const override { return ownChildrenStart() + QAccessibleWidget::childCount(); }

    // Negative indexes give nothing, and indexes past cells and headers go to QAccessibleWidget,
    // shifted back to start at 0.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < cellCount())
            return cell(index);
        if (index < ownChildrenStart())
            return rowHeader(index - cellCount());
        return QAccessibleWidget::child(index - ownChildrenStart());
    }

    int indexOfChild(const QAccessibleInterface *child) const override;

    // Own controls are tested first against their global rectangles, so a control such as the
    // scroll bar wins over the cells beneath it. Cells are then tested in local coordinates, since
    // cellRect is local. The first loop also creates the cell and header interfaces it passes.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (i >= ownChildrenStart() && c && c->rect().contains(x, y))
                return c;
        }
        for (int i = 0; i < cellCount(); ++i) {
            if (rectOf(i).contains(local))
                return cell(i);
        }
        return nullptr;
    }

    // The cursor's cell is the focus child only while the widget has keyboard focus and the cursor
    // is in range; otherwise the widget's usual answer stands.
    QAccessibleInterface *focusChild() const override
    {
        const int cursor = m_grid->cursorCell();
        if (widget()->hasFocus() && cursor >= 0 && cursor < cellCount())
            return cell(cursor);
        return QAccessibleWidget::focusChild();
    }

    // The column count splits the index: with 7 columns, index 10 is row 1, column 3.
    QRect rectOf(int index) const
    {
        const int columns = m_grid->gridColumns();
        return m_grid->cellRect(index / columns, index % columns);
    }

    QAccessibleInterface *cell(int index) const;
    // The header of a row, or none when the row has none.
    QAccessibleInterface *rowHeader(int row) const;

    // The table.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Out-of-range coordinates give null, since cell itself does no range check.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= m_grid->gridRows() || column < 0 || column >= m_grid->gridColumns())
            return nullptr;
        return cell(row * m_grid->gridColumns() + column);
    }
    int selectedCellCount() const override { return selectedCells().size(); }
    // Asks the grid about every cell, so the list follows the grid's own selection.
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (int i = 0; i < cellCount(); ++i) {
            if (m_grid->cellSelected(i / m_grid->gridColumns(), i % m_grid->gridColumns()))
                cells << cell(i);
        }
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    int columnCount() const override { return m_grid->gridColumns(); }
    QString rowDescription(int row) const override { return m_grid->rowHeaderName(row); }
    int rowCount() const override { return m_grid->gridRows(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Picking follows the grid's own rules, from its keys and clicks, not from here.
    bool selectColumn(int) override { return false; }
    bool selectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    DrawnGrid *m_grid;
    // Ids of the interfaces made so far, keyed by cell index and by row. They are mutable because
    // the const lookups create entries lazily.
    mutable QHash<int, QAccessible::Id> m_cells;
    mutable QHash<int, QAccessible::Id> m_headers;
};

// What every part of a drawn grid (a cell, a row's header) answers alike: it belongs to
// the grid's widget, has no children and is asked of the grid afresh.
class GridPart : public QAccessibleInterface {
public:
    explicit GridPart(QWidget *widget)
        : m_widget(widget)
    {
    }

    // A part has no QObject of its own; its window and parent come from the grid's widget.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    // For an unmarked DrawnGrid widget the parent is the factory's GridTable. Parent and window
    // become null once the widget is deleted, as m_widget is a QPointer.
    QAccessibleInterface *parent() const override { return m_widget ? QAccessible::queryAccessibleInterface(m_widget) : nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    // Null when the widget is gone or is not a DrawnGrid; the methods below check this first.
    DrawnGrid *grid() const { return m_widget ? dynamic_cast<DrawnGrid *>(m_widget.data()) : nullptr; }

    QPointer<QWidget> m_widget;
};

// One cell of a drawn grid: its name, place and states, asked of the grid afresh.
class GridCell : public GridPart, public QAccessibleTableCellInterface {
public:
    GridCell(QWidget *widget, int index)
        : GridPart(widget)
        , m_index(index)
    {
    }

    int index() const { return m_index; }

    // A cell is valid while its widget lives and still has a parent interface.
    bool isValid() const override { return m_widget && table(); }

    QString text(QAccessible::Text t) const override
    {
        if (!grid())
            return {};
        // Only the name and description are answered; every other text is empty.
        if (t == QAccessible::Name)
            return grid()->cellName(rowIndex(), columnIndex());
        if (t == QAccessible::Description)
            return grid()->cellDescription(rowIndex(), columnIndex());
        return {};
    }

    QRect rect() const override
    {
        if (!grid())
            return {};
        const QRect local = grid()->cellRect(rowIndex(), columnIndex());
        // An empty rectangle means the cell is not on show, and it is passed on empty rather than
        // mapped.
        if (local.isEmpty())
            return {};
        return QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!grid())
            return s;
        // An empty cell can be neither focused nor selected.
        const bool empty = text(QAccessible::Name).isEmpty();
        s.focusable = !empty;
        s.selectable = !empty;
        s.selected = grid()->cellSelected(rowIndex(), columnIndex());
        s.focused = m_widget->hasFocus() && grid()->cursorCell() == m_index;
        const bool onShow = !grid()->cellRect(rowIndex(), columnIndex()).isEmpty();
        // A cell that is not on show is invisible and offscreen; a cell on show is still invisible
        // while the widget is hidden.
        s.invisible = !onShow || !m_widget->isVisible();
        s.offscreen = !onShow;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    // Row and column come from the stored index and the current column count, so a change in
    // columns moves the same index to another place.
    int columnIndex() const override { return grid() ? m_index % grid()->gridColumns() : -1; }
    int rowIndex() const override { return grid() ? m_index / grid()->gridColumns() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    int m_index;
};

// A row's header: a name and a place, beside the row, asked of the grid afresh.
class GridRowHeader : public GridPart {
public:
    GridRowHeader(QWidget *widget, int row)
        : GridPart(widget)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_widget && grid(); }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered, and only while the grid is reachable.
        return t == QAccessible::Name && grid() ? grid()->rowHeaderName(m_row) : QString();
    }
    QRect rect() const override
    {
        const QRect local = grid() ? grid()->rowHeaderRect(m_row) : QRect();
        return local.isEmpty() ? QRect() : QRect(m_widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::RowHeader; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A row without a header name is reported as invisible and offscreen.
        s.invisible = text(QAccessible::Name).isEmpty() || !m_widget->isVisible();
        s.offscreen = s.invisible;
        return s;
    }

private:
    int m_row;
};

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const
{
    // The parent is cast back to GridTable to reach its cached header for this cell's row.
    auto *table = dynamic_cast<GridTable *>(parent());
    QAccessibleInterface *header = table && grid() ? table->rowHeader(rowIndex()) : nullptr;
    // A header with no name is left out, so rows without headers list none.
    if (!header || header->text(QAccessible::Name).isEmpty())
        return {};
    return {header};
}

QAccessibleInterface *GridTable::rowHeader(int row) const
{
    // Rows outside the grid give null; a row inside it gets a header interface even when its name
    // is empty.
    if (row < 0 || row >= m_grid->gridRows())
        return nullptr;
    auto it = m_headers.constFind(row);
    // Made and registered on the first request, then found by id after that.
    if (it == m_headers.constEnd())
        it = m_headers.insert(row, QAccessible::registerAccessibleInterface(new GridRowHeader(widget(), row)));
    return QAccessible::accessibleInterface(*it);
}

QAccessibleInterface *GridTable::cell(int index) const
{
    // No range check here: callers first bound the index by cellCount.
    auto it = m_cells.constFind(index);
    if (it == m_cells.constEnd())
        it = m_cells.insert(index, QAccessible::registerAccessibleInterface(new GridCell(widget(), index)));
    return QAccessible::accessibleInterface(*it);
}

int GridTable::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // A cell is recognised by its role and by having this table as parent. Its stored index counts
    // only while it is below the current cell count.
    if (child->role() == QAccessible::Cell && child->parent() == this) {
        const int index = static_cast<const GridCell *>(child)->index();
        return index < cellCount() ? index : -1;
    }
    if (child->role() == QAccessible::RowHeader && child->parent() == this) {
        // Headers are found by comparing the cached interfaces; a row past the current header
        // count gives -1.
        for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < headerCount() ? cellCount() + it.key() : -1;
        }
        return -1;
    }
    const int own = QAccessibleWidget::indexOfChild(child);
    return own < 0 ? -1 : own + ownChildrenStart();
}

// A notification whose name is the message.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    // Reports the announcer with the Notification role; its name is the widget's accessible name,
    // which announce sets.
    explicit AnnouncerAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
};

// A widget a screen reader should pass over: never on show.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }
    // Always invisible and offscreen, whatever the widget's real state.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.offscreen = true;
        return s;
    }
};

// The dynamic property that hideFromAssistiveTechnology sets and the factory reads.
const char *const HiddenProperty = "hiddenFromAssistiveTechnology";

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // The hidden mark is checked first, so it wins even on a grid or an announcer.
    if (widget->property(HiddenProperty).toBool())
        return new HiddenAccessible(widget);
    if (auto *grid = dynamic_cast<DrawnGrid *>(object))
        return new GridTable(widget, grid);
    if (qobject_cast<Announcer *>(object))
        return new AnnouncerAccessible(widget);
    // Null leaves other widgets to Qt's own factories.
    return nullptr;
}

} // namespace

namespace DrawnGridAccess {

void install()
{
    static bool installed = false;
    // The flag keeps the factory from being installed more than once, as several callers run
    // install.
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void hideFromAssistiveTechnology(QWidget *widget)
{
    install();
    // The factory reads this when Qt first builds the widget's interface, so it must be set before
    // then.
    widget->setProperty(HiddenProperty, true);
}

void cursorMoved(QWidget *grid)
{
    auto *drawn = dynamic_cast<DrawnGrid *>(grid);
    // Nothing is sent while accessibility is off, or while the grid is unfocused, hidden or has no
    // cursor.
    if (!drawn || !QAccessible::isActive() || !grid->hasFocus() || !grid->isVisible())
        return;
    const int cursor = drawn->cursorCell();
    if (cursor < 0)
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    // The child index is the cell index, since cells come first among the table's children.
    event.setChild(cursor);
    QAccessible::updateAccessibility(&event);
}

void cellsRenamed(QWidget *grid)
{
    auto *drawn = dynamic_cast<DrawnGrid *>(grid);
    if (!drawn || !QAccessible::isActive())
        return;
    const int cells = drawn->gridRows() * drawn->gridColumns();
    // Sends one NameChanged event for each cell, by cell index.
    for (int i = 0; i < cells; ++i) {
        QAccessibleEvent event(grid, QAccessible::NameChanged);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace DrawnGridAccess
