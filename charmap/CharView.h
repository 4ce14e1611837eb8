#pragma once

#include <QPixmap>
#include <QWidget>

// The enlarged view of the character under the pointer: a small borderless window
// beside the panel that never takes the activation from it.
class CharView : public QWidget {
    Q_OBJECT
public:
    CharView();

    // Clears the picture and draws the character centred, unclipped, with a one-pixel frame.
    void drawCharacter(QChar ch);
    const QPixmap &picture() const { return m_picture; }
    QChar shownCharacter() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QChar m_shown;
};
