#pragma once

#include "platform/Twips.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

class FocusRing;

// The frame every tool's panel shares: borderless, above other windows, out of the task
// bar, dragged by its background and by the labels that pass their mouse events on,
// a right press opens the menu in panel mode, Escape hides it. Geometry is in twips.
// Tools that resize their panel by an edge override the three edge hooks.
class QueryForm : public QWidget {
    Q_OBJECT
public:
    explicit QueryForm(QWidget *parent = nullptr);

    // Frame state, public so tests can look at it.
    bool Dragging = false;
    float GrabX = 0;
    float GrabY = 0;
    std::int16_t ResizeEdge = 0;
    float ResizeAnchor = 0;

    ScreenMetrics metrics() const { return m_metrics; }
    void setMetrics(const ScreenMetrics &metrics) { m_metrics = metrics; }

    double leftTwips() const;
    double topTwips() const;
    double widthTwips() const;
    double heightTwips() const;
    void moveTwips(double left, double top);
    void resizeTwips(double width, double height);
    // A child's rectangle in twips, from the layout's twips.
    void placeTwips(QWidget *child, double left, double top, double width, double height) const;
    QRectF twipsRect(const QWidget *child) const;

    // The ring round the control that has the keyboard focus.
    FocusRing *focusRing() const { return m_focusRing; }

    // The panel's icon: a double click on it opens the About box.
    void setIconWidget(QWidget *icon);

    // Mouse handling in panel twips, as the window system's events and tests call it.
    void panelMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF twips);
    void panelMouseMove(QPointF twips);
    void panelMouseUp();

signals:
    // A right press on the panel: the menu in panel mode is wanted.
    void menuRequested();
    // F10, Shift+F10 or the Menu key: the menu in panel mode is wanted, opening beside
    // the control that has the focus (its place on the screen, in pixels).
    void menuRequestedBeside(QRect controlPixels);
    // The keyboard asks for the menu in tray mode, beside that control.
    void trayMenuRequestedBeside(QRect controlPixels);
    // A double click on the panel's icon: the About box is wanted.
    void aboutRequested();

protected:
    // Edge hooks. edgeTest runs on a left press: it starts a resize (setting ResizeEdge
    // and ResizeAnchor) and returns true, or returns false to let a drag begin.
    virtual bool edgeTest(QPointF) { return false; }
    virtual void UpdateEdgeCursor(QPointF) {}
    virtual void resizeStep(QPointF) {}
    // Runs after every mouse move that reaches the panel itself.
    virtual void afterPanelMouseMove() {}
    virtual bool hasEdgeResize() const { return false; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF toTwips(QPointF pixels) const;
    QRect keyboardMenuControl() const;
    // Shift+F10 or the Menu key.
    void contextMenuKey();
    // Whether a point of the panel lies on a control that keeps its mouse events (one
    // that takes the keyboard focus: a button, a chooser, a text box, the grid), whose
    // unused presses Qt would otherwise pass on to the panel.
    bool onKeepingControl(QPointF pixels) const;

    ScreenMetrics m_metrics;
    QPointer<QWidget> m_icon;
    FocusRing *m_focusRing = nullptr;
};
