/*
 * Tracks for the whole application whether the user is working by keyboard, with one filter on the
 * application object. Any key other than a modifier or lock key turns the flag on, and a mouse
 * press, double click or touch turns it off.
 */
#include "KeyboardUse.h"

#include <QApplication>
#include <QKeyEvent>

KeyboardUse::KeyboardUse()
{
    qApp->installEventFilter(this);
}

KeyboardUse &KeyboardUse::instance()
{
    static KeyboardUse use;
    return use;
}

void KeyboardUse::setActive(bool active)
{
    // Returning early means changed fires only when the flag flips, not on every key press.
    if (active == m_active)
        return;
    m_active = active;
    emit changed(active);
}

bool KeyboardUse::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            break;
        default:
            setActive(true);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setActive(false);
        break;
    default:
        break;
    }
    // The filter never consumes the event, so every widget still gets its input.
    return false;
}
