/*
 * A widget that only paints. The setters store the outline and fill colours and ask for a repaint.
 * paintEvent draws an oval or a rounded rectangle over the whole widget, using only the colours
 * that are valid.
 */
#include "Shape.h"

#include <QPainter>

#include <algorithm>

Shape::Shape(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Presses fall through to the widget beneath, such as the panel being dragged.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setOutline(const QColor &colour, int widthPixels)
{
    m_outline = colour;
    m_outlineWidth = widthPixels;
    update();
}

void Shape::setFill(const QColor &colour)
{
    m_fill = colour;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_outline, m_outlineWidth);
    painter.setPen(m_outline.isValid() ? pen : QPen(Qt::NoPen));
    painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : QBrush(Qt::NoBrush));
    // Keep the whole line inside the widget.
    const qreal inset = m_outline.isValid() ? m_outlineWidth / 2.0 : 0.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_kind == Kind::Oval) {
        painter.drawEllipse(box);
    } else {
        // The corner radius is an eighth of the shorter side: a 80×40 box gets 5.
        const qreal radius = std::min(box.width(), box.height()) / 8.0;
        painter.drawRoundedRect(box, radius, radius);
    }
}
