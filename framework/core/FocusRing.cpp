#include "FocusRing.h"

#include "Contrast.h"
#include "KeyboardUse.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget *panel)
    : QFocusFrame(panel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    connect(&KeyboardUse::instance(), &KeyboardUse::changed, this, qOverload<>(&QWidget::update));
}

void FocusRing::focusMoved(QWidget *now)
{
    QWidget *panel = parentWidget();
    // The text field of an editable combo box stands for the whole box.
    if (now && qobject_cast<QComboBox *>(now->parentWidget()))
        now = now->parentWidget();
    m_target = now && now != panel && panel->isAncestorOf(now) ? now : nullptr;
    raise();
    update();
}

bool FocusRing::shown() const
{
    return m_target && m_target->isVisible() && KeyboardUse::active();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!shown())
        return;
    const QRect control(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    const QPalette colours = parentWidget()->palette();
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    // A light line on the panel's dark background and a dark one inside it, so the ring
    // shows on the panel as well as over the white of the character grid; each line in a
    // colour that stands out from what it is drawn on, whatever the palette.
    const QColor panelFill = colours.color(QPalette::Active, QPalette::Window);
    const QColor outer = Contrast::markColour(colours.color(QPalette::Active, QPalette::WindowText), panelFill,
                                              colours.color(QPalette::Active, QPalette::Text));
    const QColor controlFill = m_target->palette().color(QPalette::Active, m_target->backgroundRole());
    const QColor inner = Contrast::markColour(colours.color(QPalette::Active, QPalette::Text), controlFill, outer);
    painter.setPen(QPen(outer, 2));
    painter.drawRect(QRectF(control).adjusted(-2, -2, 2, 2));
    painter.setPen(QPen(inner, 1));
    painter.drawRect(QRectF(control).adjusted(-0.5, -0.5, 0.5, 0.5));
}
