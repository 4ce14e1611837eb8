#pragma once

#include <QColor>
#include <QWidget>

// A drawn figure on a panel, like a shape on a form: it paints itself and nothing more.
// Mouse events pass straight through it to whatever lies below.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { RoundedRectangle, Oval };

    Shape(Kind kind, QWidget *parent);

    // An outline of the given width in pixels; no fill unless one is set.
    void setOutline(const QColor &colour, int widthPixels);
    QColor outline() const { return m_outline; }
    void setFill(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_outline;
    int m_outlineWidth = 1;
    QColor m_fill; // invalid: transparent
};
