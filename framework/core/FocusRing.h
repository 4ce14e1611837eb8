#pragma once

#include <QPointer>
#include <QFocusFrame>

// Marks the control of a panel that has the keyboard focus with a ring round it, while
// the user works with the keyboard: the panel's colours hide the controls' own focus
// outlines. A see-through layer over the
// whole panel, blind to the mouse, kept above the controls. A focus frame to Qt, so that
// screen readers pass over it: it only draws.
class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    explicit FocusRing(QWidget *panel);

    // The control the ring is drawn round, or none.
    QWidget *target() const { return m_target; }
    // Whether the ring is drawn: only while the user works with the keyboard.
    bool shown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(QWidget *now);

    QPointer<QWidget> m_target;
};
