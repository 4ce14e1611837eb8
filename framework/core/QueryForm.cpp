#include "QueryForm.h"

#include "FocusRing.h"
#include "ToolWindows.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

namespace {

// Assistive technology sees every tool's panel as a window named by its caption (the
// tool's title) rather than as an anonymous pane. Qt asks once for each class of an
// object's hierarchy, the tool's own panel class first.
QAccessibleInterface *panelInterface(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<QueryForm *>(object))
        return new QAccessibleWidget(panel, QAccessible::Window);
    return nullptr;
}

// Controls for which Qt itself offers a menu: editing commands, scrolling commands.
bool hasOwnContextMenu(const QWidget *control)
{
    if (const auto *chooser = qobject_cast<const QComboBox *>(control))
        return chooser->isEditable();
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QAbstractScrollArea *>(control) ||
           qobject_cast<const QScrollBar *>(control);
}

} // namespace

QueryForm::QueryForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_metrics(ScreenMetrics::current())
{
    static const bool accessibleAsWindow = (QAccessible::installFactory(panelInterface), true);
    Q_UNUSED(accessibleAsWindow);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    m_focusRing = new FocusRing(this);
    // F10 opens the menu from the keyboard wherever the focus is in the panel.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { emit menuRequestedBeside(keyboardMenuControl()); });
    // Shift+F10 and the Menu key open the focused control's own menu where it has one
    // (text boxes, the scroll bar), else the tool's.
    for (const QKeySequence &key : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto *contextKey = new QShortcut(key, this);
        contextKey->setContext(Qt::WindowShortcut);
        connect(contextKey, &QShortcut::activated, this, &QueryForm::contextMenuKey);
    }
    // Ctrl+Shift+F10 opens the menu the tray icon gives (Open, Exit...), for those who
    // cannot click the icon.
    auto *trayMenuKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10), this);
    trayMenuKey->setContext(Qt::WindowShortcut);
    connect(trayMenuKey, &QShortcut::activated, this, [this] { emit trayMenuRequestedBeside(keyboardMenuControl()); });
    ToolWindows::addPanel(this);
}

double QueryForm::leftTwips() const { return m_metrics.toTwipsX(x()); }
double QueryForm::topTwips() const { return m_metrics.toTwipsY(y()); }
double QueryForm::widthTwips() const { return m_metrics.toTwipsX(width()); }
double QueryForm::heightTwips() const { return m_metrics.toTwipsY(height()); }

void QueryForm::moveTwips(double left, double top)
{
    move(m_metrics.toPixelsX(left), m_metrics.toPixelsY(top));
}

void QueryForm::resizeTwips(double width, double height)
{
    resize(m_metrics.toPixelsX(width), m_metrics.toPixelsY(height));
}

void QueryForm::placeTwips(QWidget *child, double left, double top, double width, double height) const
{
    m_metrics.place(child, left, top, width, height);
}

QRectF QueryForm::twipsRect(const QWidget *child) const
{
    return m_metrics.twipsRect(child);
}

QPointF QueryForm::toTwips(QPointF pixels) const
{
    return {m_metrics.toTwipsX(pixels.x()), m_metrics.toTwipsY(pixels.y())};
}

void QueryForm::panelMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPointF twips)
{
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    if (buttons == Qt::LeftButton) {
        if (hasEdgeResize()) {
            if (edgeTest(twips))
                return;
            ResizeEdge = 0;
        }
        Dragging = true;
        setCursor(Qt::SizeAllCursor);
        GrabX = static_cast<float>(twips.x());
        GrabY = static_cast<float>(twips.y());
    } else if (buttons == Qt::RightButton) {
        emit menuRequested();
    }
}

void QueryForm::panelMouseMove(QPointF twips)
{
    const QPoint pointer = pointerPixels();
    const QPointF pointerTwips(m_metrics.toTwipsX(pointer.x()), m_metrics.toTwipsY(pointer.y()));
    if (Dragging) {
        moveTwips(pointerTwips.x() - GrabX, pointerTwips.y() - GrabY);
    } else if (hasEdgeResize()) {
        if (ResizeEdge <= 0)
            UpdateEdgeCursor(twips);
        else
            resizeStep(pointerTwips);
    }
    afterPanelMouseMove();
}

void QueryForm::panelMouseUp()
{
    if (Dragging) {
        unsetCursor();
        Dragging = false;
    } else if (ResizeEdge > 0) {
        ResizeEdge = 0;
    }
}

bool QueryForm::onKeepingControl(QPointF pixels) const
{
    for (const QWidget *w = childAt(pixels.toPoint()); w && w != this; w = w->parentWidget()) {
        if (w->focusPolicy() != Qt::NoFocus)
            return true;
    }
    return false;
}

void QueryForm::mousePressEvent(QMouseEvent *event)
{
    if (onKeepingControl(event->position()))
        return;
    // The buttons held now, the one just pressed among them: a press of both buttons at
    // once is neither a drag nor a menu.
    panelMouseDown(event->buttons(), event->modifiers(), toTwips(event->position()));
}

void QueryForm::mouseMoveEvent(QMouseEvent *event)
{
    panelMouseMove(toTwips(event->position()));
}

void QueryForm::mouseReleaseEvent(QMouseEvent *)
{
    panelMouseUp();
}

void QueryForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (onKeepingControl(event->position()))
        return;
    if (m_icon && childAt(event->position().toPoint()) == m_icon) {
        emit aboutRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void QueryForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        hide();
}

void QueryForm::contextMenuKey()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || !isAncestorOf(focus) || !hasOwnContextMenu(focus)) {
        emit menuRequestedBeside(keyboardMenuControl());
        return;
    }
    const QPoint at(0, focus->height());
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &request);
}

void QueryForm::contextMenuEvent(QContextMenuEvent *event)
{
    // Shift+F10 or the Menu key on a control without a menu of its own; a right press
    // has opened the menu already.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit menuRequestedBeside(keyboardMenuControl());
}

void QueryForm::setIconWidget(QWidget *icon)
{
    m_icon = icon;
    // The picture is the tool's own: a screen reader names it so.
    icon->setAccessibleName(windowTitle());
}

QRect QueryForm::keyboardMenuControl() const
{
    // The control that has the focus, where the user's eyes are; else the panel's corner.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus))
        return {focus->mapToGlobal(QPoint(0, 0)), focus->size()};
    return {mapToGlobal(QPoint(0, 0)), QSize(0, 0)};
}

void QueryForm::paintEvent(QPaintEvent *)
{
    // The frame line round the panel's edge.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Shadow), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
