#pragma once

#include "DrawnGrid.h"

#include <QFrame>
#include <QPixmap>

#include <functional>
#include <optional>

class QKeyEvent;
class QWheelEvent;

// The grid box: a thin frame round an inner area that shows a persistent picture. It
// hands its presses, moves and double clicks, in inner-area pixels, to whoever listens,
// and keeps them from the panel; its keys go on to the panel. Only the inner area maps to
// codes: a left press or double click on the frame does nothing, and a move over it with
// no button held counts as a move off the grid. The mouse wheel over it scrolls.
// Its keys go first to whoever listens (the cell cursor); those left unaccepted go on to
// the panel. For assistive technology it is a table of the 14 rows of 16 codes, 32 to 255,
// whose names, places and picks the panel supplies.
class CharGrid : public QFrame, public DrawnGrid {
    Q_OBJECT
public:
    explicit CharGrid(QWidget *parent = nullptr);

    // The picture of the inner area, redrawn in full by the panel.
    QPixmap &picture() { return m_picture; }
    const QPixmap &picture() const { return m_picture; }
    QSize innerSize() const { return contentsRect().size(); }

    // The code under the cell cursor; the panel keeps it among the codes on show.
    int cursorCode() const { return m_cursor; }
    void setCursorCode(int code) { m_cursor = code; }

    // What the panel tells of a code: its name, its cell in the inner area's pixels (empty
    // when not on show), whether it is picked.
    std::function<QString(int)> codeName;
    // The character's Unicode name: the cell's description and, under the pointer, its tip.
    std::function<QString(int)> codeDescription;
    // The code under a point of the inner area.
    std::function<int(QPointF)> codeAt;
    std::function<std::optional<QRect>(int)> codeCell;
    std::function<bool(int)> codeSelected;

    int gridRows() const override { return 14; }
    int gridColumns() const override { return 16; }
    QString cellName(int row, int column) const override;
    QString cellDescription(int row, int column) const override;
    QRect cellRect(int row, int column) const override;
    bool cellSelected(int row, int column) const override;
    int cursorCell() const override { return m_cursor - 32; }

signals:
    void pressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner);
    void moved(QPointF inner);
    void doubleClicked(Qt::MouseButton button);
    void movedOffGrid();
    void wheeled(QWheelEvent *event);
    // A key press; a listener that uses it accepts it.
    void keyPressed(QKeyEvent *event);
    void focusChanged(bool focused);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPointF inner(QPointF widgetPos) const;
    bool onInnerArea(QPointF widgetPos) const;

    QPixmap m_picture;
    int m_cursor = 32;
};
