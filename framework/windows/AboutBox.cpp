/*
 * Builds and shows the tool's single About dialog. open makes one only when none is alive and
 * brings it forward. The dialog deletes itself when closed, which clears openAbout, so the next
 * open builds a new one. The constructor places every control through ScreenMetrics, then fixes
 * the dialog's size.
 */
#include "AboutBox.h"

#include "Extras.h"
#include "InfoText.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "WindowPlacement.h"
#include "platform/DevicePixels.h"
#include "platform/Twips.h"
#include "platform/WebSite.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// A guarded pointer: it becomes null once the dialog deletes itself on close.
QPointer<AboutBox> openAbout;

// Plain-text format keeps a title or info text containing "<" from being read as rich text.
QLabel *literalLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutBox *AboutBox::current()
{
    return openAbout;
}

void AboutBox::open(Extras &extras)
{
    if (!openAbout)
        openAbout = new AboutBox(extras);
    bringForward(openAbout);
}

// No parent makes it a top-level window of its own.
AboutBox::AboutBox(Extras &extras)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_extras(extras)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About ") + extras.title());
    ToolWindows::addUnlisted(this);
    const ScreenMetrics m = ScreenMetrics::current();
    // Positions and sizes are in the layout units ScreenMetrics turns into pixels.
    auto place = [&m](QWidget *w, double left, double top, double width, double height) {
        m.place(w, left, top, width, height);
    };
    // Labels placed this way take their size from their text and get only a position.
    auto placeAt = [&m](QWidget *w, double left, double top) {
        w->adjustSize();
        w->move(m.toPixelsX(left), m.toPixelsY(top));
    };

    imgIcon = new QLabel(this);
    imgIcon->setScaledContents(true);
    // The icon is drawn at 64 by 64 and scaled to fill the label's box.
    imgIcon->setPixmap(iconPixmap(extras.icon(), QSize(64, 64), this));
    place(imgIcon, 120, 120, 495, 495);
    imgIcon->setAccessibleName(extras.title());

    lblTitle = literalLabel(extras.title(), this);
    lblTitle->setFont(m.font(QStringLiteral("MS Sans Serif"), 8.25, true));
    placeAt(lblTitle, 840, 120);

    lblVersion = literalLabel(versionLine(), this);
    placeAt(lblVersion, 840, 360);
    // A screen reader reads the dialog's labels of three words and more as the dialog
    // opens: the name and version as one, which neither is alone; the version alone
    // is passed over.
    lblTitle->setAccessibleName(extras.title() + QLatin1Char(' ') + versionLine());

    lblInfo = literalLabel(InfoText() + QStringLiteral("\r\n\r\n") + copyrightText(), this);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblInfo, 840, 720, 3675, 1995);

    cmdWebSite = new QPushButton(QStringLiteral("Visit ") + webSiteName(), this);
    // Without auto-default, Enter triggers OK even while this button has focus.
    cmdWebSite->setAutoDefault(false);
    place(cmdWebSite, 120, 2880, 1935, 375);
    connect(cmdWebSite, &QPushButton::clicked, this, [this] { m_extras.OpenWebSite(); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    place(cmdOK, 3360, 2880, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The size is fixed after centring so the dialog cannot be resized.
    resizeAndCentre(this, 4680, 3330);
    setFixedSize(size());
}

bool AboutBox::event(QEvent *event)
{
    // Each time the dialog becomes active, the tool's companion windows are hidden first.
    if (event->type() == QEvent::WindowActivate)
        m_extras.tool().hideCompanionWindows();
    return QDialog::event(event);
}
