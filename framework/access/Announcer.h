#pragma once

#include <QTimer>
#include <QWidget>

// Tells a screen reader of a change that happens away from the keyboard focus (a new
// month, a character picked). Qt 6.4 has no announcement event, so this is what screen
// readers already present: a notification that comes into view with the message as its
// name. It draws nothing, takes no focus and lets the mouse through; it hides itself again
// soon, so a review of the window does not read an old message.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);
    QString lastMessage() const { return m_last; }

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    QTimer m_hideTimer;
    QString m_last;
};
