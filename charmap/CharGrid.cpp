#include "CharGrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <cmath>

CharGrid::CharGrid(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The picture covers the whole inner area: nothing needs erasing underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    DrawnGridAccess::install();
}

QString CharGrid::cellName(int row, int column) const
{
    return codeName ? codeName((row + 2) * 16 + column) : QString();
}

QString CharGrid::cellDescription(int row, int column) const
{
    return codeDescription ? codeDescription((row + 2) * 16 + column) : QString();
}

bool CharGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && codeAt && codeDescription) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QPoint inner = help->pos() - contentsRect().topLeft();
        if (contentsRect().contains(help->pos())) {
            const int code = codeAt(QPointF(inner));
            const QString name = codeDescription(code);
            if (!name.isEmpty()) {
                QToolTip::showText(help->globalPos(), name, this, QRect(help->pos(), QSize(1, 1)));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QFrame::event(event);
}

QRect CharGrid::cellRect(int row, int column) const
{
    const std::optional<QRect> cell = codeCell ? codeCell((row + 2) * 16 + column) : std::nullopt;
    return cell ? cell->translated(contentsRect().topLeft()) : QRect();
}

bool CharGrid::cellSelected(int row, int column) const
{
    return codeSelected && codeSelected((row + 2) * 16 + column);
}

void CharGrid::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    emit keyPressed(event);
    if (!event->isAccepted())
        QFrame::keyPressEvent(event);
}

void CharGrid::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    emit focusChanged(true);
    // Qt tells of the grid's own focus after this handler; the cursor's cell comes after it.
    QTimer::singleShot(0, this, [this] { DrawnGridAccess::cursorMoved(this); });
}

void CharGrid::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    emit focusChanged(false);
}

QPointF CharGrid::inner(QPointF widgetPos) const
{
    return widgetPos - QPointF(contentsRect().topLeft());
}

bool CharGrid::onInnerArea(QPointF widgetPos) const
{
    return contentsRect().contains(QPoint(static_cast<int>(std::floor(widgetPos.x())),
                                          static_cast<int>(std::floor(widgetPos.y()))));
}

void CharGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The frame fills the whole band between the widget's edge and its inner area on all
    // four sides. A 1-pixel outline drawn with a pen would cover only one device pixel of
    // that band on a scaled screen, and sit one device pixel in from the bottom and right
    // edges, leaving unpainted pixels outside it.
    const QColor shadow = QApplication::palette().color(QPalette::Active, QPalette::Shadow);
    const QRect all = rect();
    const QRect inner = contentsRect();
    painter.fillRect(QRect(all.left(), all.top(), all.width(), inner.top() - all.top()), shadow);
    painter.fillRect(QRect(all.left(), inner.bottom() + 1, all.width(), all.bottom() - inner.bottom()), shadow);
    painter.fillRect(QRect(all.left(), inner.top(), inner.left() - all.left(), inner.height()), shadow);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), all.right() - inner.right(), inner.height()), shadow);
    painter.drawPixmap(inner.topLeft(), m_picture);
}

void CharGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    // The frame is no row of codes; a right press there still opens the menu.
    if (!onInnerArea(event->position()) && !(buttons & Qt::RightButton))
        return;
    emit pressed(buttons, event->modifiers(), inner(event->position()));
}

void CharGrid::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // With a button held the pointer may leave the grid and still name the nearest codes.
    if (event->buttons() == Qt::NoButton && !onInnerArea(event->position())) {
        emit movedOffGrid();
        return;
    }
    emit moved(inner(event->position()));
}

void CharGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CharGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!onInnerArea(event->position()))
        return;
    emit doubleClicked(event->button());
}

void CharGrid::wheelEvent(QWheelEvent *event)
{
    emit wheeled(event);
}
