/*
 * Draws one character large into a pixmap that the view keeps, and paint events only copy that
 * pixmap. The window shows without taking activation or focus, and it hides as soon as the pointer
 * moves over it.
 */
#include "CharView.h"

#include "platform/DevicePixels.h"

#include <QApplication>
#include <QPainter>

CharView::CharView()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Character"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void CharView::drawCharacter(QChar ch)
{
    m_shown = ch;
    const QPalette colours = QApplication::palette();
    m_picture = devicePixmap(size(), this);
    m_picture.fill(colours.color(QPalette::Inactive, QPalette::ToolTipBase));
    QPainter painter(&m_picture);
    painter.setFont(font());
    painter.setPen(colours.color(QPalette::Active, QPalette::ButtonText));
    const QRect inner(0, 0, width(), height());
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString(ch));
    painter.setPen(colours.color(QPalette::Active, QPalette::Shadow));
    // The outline is inset by one pixel on the right and bottom, so a one-pixel pen keeps its
    // whole frame inside the picture.
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
}

void CharView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void CharView::mouseMoveEvent(QMouseEvent *)
{
    // Hiding on any move keeps the view from sitting under the pointer.
    hide();
}
