#include "Twips.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

LayoutScale layoutScale(double applicationPoints)
{
    if (!(applicationPoints > 0) || !std::isfinite(applicationPoints))
        return {};
    const double fonts = std::clamp(applicationPoints / LayoutDrawnForPoints, 0.5, 4.0);
    return {std::max(fonts, 1.0), fonts};
}

double applicationPoints(const QScreen *screen)
{
    const QFont font = QGuiApplication::font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / dpi : 0.0;
}

QFont ScreenMetrics::font(const QString &family, double layoutPoints, bool bold) const
{
    QFont made(family);
    made.setPointSizeF(points(layoutPoints));
    made.setBold(bold);
    return made;
}

int ScreenMetrics::toPixelsX(double twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelX));
}

int ScreenMetrics::toPixelsY(double twips) const
{
    return static_cast<int>(std::lround(twips / twipsPerPixelY));
}

void ScreenMetrics::place(QWidget *widget, double left, double top, double width, double height) const
{
    widget->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

QRectF ScreenMetrics::twipsRect(const QWidget *widget) const
{
    const QRect r = widget->geometry();
    return {toTwipsX(r.x()), toTwipsY(r.y()), toTwipsX(r.width()), toTwipsY(r.height())};
}

ScreenMetrics ScreenMetrics::of(const QScreen *screen)
{
    ScreenMetrics metrics;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        if (screen->logicalDotsPerInchX() > 0)
            metrics.twipsPerPixelX = 1440.0 / screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            metrics.twipsPerPixelY = 1440.0 / screen->logicalDotsPerInchY();
        // The layouts grow with the desktop's font: fewer twips to each pixel.
        const LayoutScale scale = layoutScale(applicationPoints(screen));
        metrics.geometryScale = scale.geometry;
        metrics.fontScale = scale.fonts;
        metrics.twipsPerPixelX /= scale.geometry;
        metrics.twipsPerPixelY /= scale.geometry;
        metrics.originPixels = screen->geometry().topLeft();
        metrics.sizePixels = screen->geometry().size();
    }
    return metrics;
}

ScreenMetrics ScreenMetrics::current()
{
    return of(QGuiApplication::screenAt(QCursor::pos()));
}

ScreenMetrics ScreenMetrics::of(const QWidget *window)
{
    if (!window)
        return current();
    // The monitor under the window's middle; one that lies off every monitor goes by the
    // screen the window system gave it.
    const QRect frame = window->window()->frameGeometry();
    if (const QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return of(screen);
    return of(window->window()->screen());
}

namespace {

// The window manager's frame around the last framed window: the first guess for the next
// window's frame, so that it seldom has to move once it is on show.
QMargins lastFrameMargins;

QMargins frameMarginsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

void moveFrameToCentre(QWidget *window, const ScreenMetrics &monitor, const QMargins &frame)
{
    const QSize outer = window->size().grownBy(frame);
    const QPoint origin = monitor.originPixels;
    // move() places the frame's top-left corner once the window manager framed the
    // window, and asks it to put the frame there before that.
    window->move(origin.x() + (monitor.sizePixels.width() - outer.width()) / 2,
                 origin.y() + (monitor.sizePixels.height() - outer.height()) / 2);
}

// Gives the window the inner size that makes its outer size, with that frame round it.
void fitFrame(QWidget *window, const std::optional<QSize> &outer, const QMargins &frame)
{
    if (outer)
        window->resize(outer->shrunkBy(frame));
}

// Under X11 a window's frame is known only once the window manager has framed it, after
// it is first shown: size and centre it again by its frame then, once.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget *window, const ScreenMetrics &monitor, const std::optional<QSize> &outer)
        : QObject(window)
        , m_monitor(monitor)
        , m_outer(outer)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }

    // The one a window has, found by its name (the class has no meta-object of its own).
    static QString name() { return QStringLiteral("centreWhenFramed"); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isVisible() || window->frameGeometry() == window->geometry())
            return false;
        lastFrameMargins = frameMarginsOf(window);
        window->removeEventFilter(this);
        deleteLater();
        fitFrame(window, m_outer, lastFrameMargins);
        moveFrameToCentre(window, m_monitor, lastFrameMargins);
        return false;
    }

private:
    ScreenMetrics m_monitor;
    std::optional<QSize> m_outer;
};

} // namespace

void centreOn(QWidget *window, const ScreenMetrics &monitor, std::optional<QSize> outerPixels)
{
    // A window without a frame, or one whose frame is known, is placed for good now.
    const bool framed = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    const bool frameKnown = window->isVisible() && window->frameGeometry() != window->geometry();
    if (!framed || frameKnown) {
        const QMargins frame = frameKnown ? frameMarginsOf(window) : QMargins();
        fitFrame(window, outerPixels, frame);
        moveFrameToCentre(window, monitor, frame);
        return;
    }
    fitFrame(window, outerPixels, lastFrameMargins);
    moveFrameToCentre(window, monitor, lastFrameMargins);
    // Centred anew before the frame was known: the latest monitor counts.
    delete window->findChild<QObject *>(CentreWhenFramed::name(), Qt::FindDirectChildrenOnly);
    new CentreWhenFramed(window, monitor, outerPixels);
}

QPoint pointerPixels()
{
    return QCursor::pos();
}
