/*
 * Builds a frameless, always-on-top splash window. show constructs one, which deletes itself on
 * close, and brings it forward. The constructor sizes and centres the window in twips, lays out
 * the icon and texts with one screen's metrics, and starts a 2.5-second single-shot timer that
 * closes it. Losing activation closes it sooner. paintEvent adds a one-pixel border in the
 * palette's shadow colour.
 */
#include "SplashScreen.h"

#include "Extras.h"
#include "InfoText.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "WindowPlacement.h"
#include "platform/DevicePixels.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

QLabel *literalLabel(const QString &text, QWidget *parent, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    // Plain-text format keeps a text such as the tool's title from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

SplashScreen *SplashScreen::show(Extras &extras)
{
    auto *splash = new SplashScreen(extras);
    bringForward(splash);
    return splash;
}

SplashScreen::SplashScreen(Extras &extras)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(extras.title());
    ToolWindows::add(this);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // The window takes the text-entry colours, Base and Text, in place of the usual window
    // colours.
    colours.setColor(QPalette::Window, palette().color(QPalette::Base));
    colours.setColor(QPalette::WindowText, palette().color(QPalette::Text));
    setPalette(colours);

    const ScreenMetrics m = ScreenMetrics::current();
    // Sized before the children are placed, because the hint strip below takes its width from
    // width().
    resizeAndCentre(this, 4590, 2910);

    imgIcon = new QLabel(this);
    imgIcon->setScaledContents(true);
    imgIcon->setPixmap(iconPixmap(extras.icon(), QSize(64, 64), this));
    m.place(imgIcon, 120, 240, 495, 495);

    lblTitle = literalLabel(extras.title(), this, m.font(QStringLiteral("Arial"), 14.25, true));
    // The title and version take their text's natural size; only the info label is given a fixed
    // box, and it wraps.
    lblTitle->adjustSize();
    lblTitle->move(m.toPixelsX(720), m.toPixelsY(120));

    lblVersion = literalLabel(versionLine(), this, m.font(QStringLiteral("Arial"), 8.25));
    lblVersion->adjustSize();
    lblVersion->move(m.toPixelsX(720), m.toPixelsY(480));

    lblInfo = literalLabel(InfoText(), this, m.font(QStringLiteral("Arial"), 8.25));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m.place(lblInfo, 720, 840, 3555, 1530);

    // A strip in the tool-tip colours along the bottom.
    lblHelp = literalLabel(extras.tool().splashHint(), this, m.font(QStringLiteral("Arial"), 9, true));
    lblHelp->setAlignment(Qt::AlignCenter);
    lblHelp->setAutoFillBackground(true);
    QPalette tip = lblHelp->palette();
    tip.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    lblHelp->setPalette(tip);
    lblHelp->setGeometry(0, m.toPixelsY(2520), width(), m.toPixelsY(255));

    timUnload.setInterval(2500);
    timUnload.setSingleShot(true);
    connect(&timUnload, &QTimer::timeout, this, &QWidget::close);
    timUnload.start();
}

bool SplashScreen::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    // The rectangle is shrunk by one pixel at the right and bottom so its outline falls inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
