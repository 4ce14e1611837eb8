#pragma once

#include <QObject>

// Whether the user works the tool with the keyboard: from the first key other than a
// modifier until the next press of a mouse button. Focus marks (the focus ring, the
// cursor frames of the grids) are drawn only while it holds, as browsers and desktops
// show focus only to those who need it: a mouse user sees the panels' plain look.
class KeyboardUse : public QObject {
    Q_OBJECT
public:
    static KeyboardUse &instance();
    static bool active() { return instance().m_active; }
    // For tests and for the moment a keyboard command (such as the hot key) opens a panel.
    void setActive(bool active);

signals:
    void changed(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardUse();
    bool m_active = false;
};
