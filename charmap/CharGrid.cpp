#include "CharGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

CharGrid::CharGrid(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The picture covers the whole inner area: nothing needs erasing underneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPointF CharGrid::inner(QPointF widgetPos) const
{
    return widgetPos - QPointF(contentsRect().topLeft());
}

void CharGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QApplication::palette().color(QPalette::Active, QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawPixmap(contentsRect().topLeft(), m_picture);
}

void CharGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(event->buttons() | event->button(), event->modifiers(), inner(event->position()));
}

void CharGrid::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit moved(inner(event->position()));
}

void CharGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CharGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked(event->button());
}
