/*
 * Registers itself as Qt's accessibility observer for its lifetime and runs the callback whenever
 * accessibility turns on.
 */
#include "AccessActivation.h"

AccessActivation::AccessActivation(QObject *parent, std::function<void()> onActive)
    : QObject(parent)
    , m_onActive(std::move(onActive))
{
    QAccessible::installActivationObserver(this);
}

AccessActivation::~AccessActivation()
{
    QAccessible::removeActivationObserver(this);
}

void AccessActivation::accessibilityActiveChanged(bool active)
{
    // Turning accessibility off calls nothing.
    if (active && m_onActive)
        m_onActive();
}
