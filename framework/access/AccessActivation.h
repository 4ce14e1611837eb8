#pragma once

#include <QAccessible>
#include <QObject>

#include <functional>

// Calls back each time an assistive technology switches Qt's accessibility on: a screen
// reader that starts while the program runs, or one already listening, found soon after
// start-up. Work that only a screen reader needs (names read from the locale data) can
// wait until then.
class AccessActivation : public QObject, private QAccessible::ActivationObserver {
public:
    AccessActivation(QObject *parent, std::function<void()> onActive);
    ~AccessActivation() override;

private:
    void accessibilityActiveChanged(bool active) override;

    std::function<void()> m_onActive;
};
