/*
 * Sets up the hidden notification widget and, on each announcement, shows it briefly under the
 * message's name.
 */
#include "Announcer.h"

#include "DrawnGrid.h"

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    // Installed before the widget is queried, so Qt gives it the notification role.
    DrawnGridAccess::install();
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(1500);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void Announcer::announce(const QString &message)
{
    m_last = message;
    // Coming into view again is what makes a screen reader present it.
    hide();
    setAccessibleName(message);
    // With the parent hidden, only the name and last message change. Each shown message restarts
    // the 1.5-second hide.
    if (parentWidget() && parentWidget()->isVisible()) {
        show();
        m_hideTimer.start();
    }
}
