#pragma once

#include <QFrame>
#include <QPixmap>

class QWheelEvent;

// The grid box: a thin frame round an inner area that shows a persistent picture. It
// hands its presses, moves and double clicks, in inner-area pixels, to whoever listens,
// and keeps them from the panel; its keys go on to the panel. Only the inner area maps to
// codes: a left press or double click on the frame does nothing, and a move over it with
// no button held counts as a move off the grid. The mouse wheel over it scrolls.
class CharGrid : public QFrame {
    Q_OBJECT
public:
    explicit CharGrid(QWidget *parent = nullptr);

    // The picture of the inner area, redrawn in full by the panel.
    QPixmap &picture() { return m_picture; }
    const QPixmap &picture() const { return m_picture; }
    QSize innerSize() const { return contentsRect().size(); }

signals:
    void pressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF inner);
    void moved(QPointF inner);
    void doubleClicked(Qt::MouseButton button);
    void movedOffGrid();
    void wheeled(QWheelEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF inner(QPointF widgetPos) const;
    bool onInnerArea(QPointF widgetPos) const;

    QPixmap m_picture;
};
