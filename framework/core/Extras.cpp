#include "Extras.h"

#include <utility>

#include "PanelAnchor.h"
#include "Placement.h"
#include "QueryForm.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "platform/x11/Desktops.h"
#include "platform/Session.h"
#include "platform/WebSite.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

Extras::Extras(Tool &tool)
    : m_tool(tool)
    , m_settings(tool.title())
    , m_icon(tool.icon())
    , m_menu(tool.openCaption())
{
    m_tool.addMenuItems(m_menu, *this);

    connect(m_menu.mnuOpen, &QAction::triggered, this, [this] { ShowQueryForm(); });
    connect(m_menu.mnuHelp, &QAction::triggered, this, [this] {
        if (helpCommand)
            helpCommand();
    });
    connect(m_menu.mnuWeb, &QAction::triggered, this, &Extras::OpenWebSite);
    connect(m_menu.mnuAbout, &QAction::triggered, this, &Extras::showAbout);
    connect(m_menu.mnuHotKey, &QAction::triggered, this, [this] {
        if (hotKeyCommand)
            hotKeyCommand();
    });
    connect(m_menu.mnuAutoHide, &QAction::triggered, this, &Extras::toggleAutoHide);
    connect(m_menu.mnuClose, &QAction::triggered, this, &Extras::Close);
    connect(m_menu.mnuExit, &QAction::triggered, this, &Extras::Exit);
    connect(&m_trayIcon, &TrayIcon::notification, this, &Extras::handleNotification);
    // Hosts that draw the item's menu themselves show it as a right click on the icon does.
    m_trayIcon.setMenu(&m_menu, [this] { SetMenuMode(true); });

    m_autoHideClock.setInterval(500);
    connect(&m_autoHideClock, &QTimer::timeout, this, &Extras::autoHideTick);

    endProgram = [] { QCoreApplication::exit(0); };
}

Extras::~Extras() = default;

void Extras::load()
{
    m_menu.mnuAbout->setText(QStringLiteral("About ") + title() + QStringLiteral("..."));
    m_tool.loadExtras(*this);
    m_menu.mnuAutoHide->setChecked(m_settings.ReadBoolSetting("General", "Auto Hide", true));
    setAutoHideTimerEnabled(m_menu.mnuAutoHide->isChecked());
}

void Extras::setPanel(QueryForm *panel)
{
    m_panel = panel;
    panel->installEventFilter(this);
    connect(panel, &QueryForm::menuRequested, this, [this] { popupMenu(false); });
    connect(panel, &QueryForm::menuRequestedBeside, this, [this](QRect control) { popupMenuBeside(false, control); });
    connect(panel, &QueryForm::trayMenuRequestedBeside, this, [this](QRect control) { popupMenuBeside(true, control); });
    connect(panel, &QueryForm::aboutRequested, this, &Extras::showAbout);
    updateAutoHideClock();
}

QueryForm *Extras::panel() const
{
    return m_panel;
}

void Extras::setPanelMaker(std::function<QueryForm *()> make)
{
    m_makePanel = std::move(make);
}

QueryForm *Extras::ensurePanel()
{
    if (!m_panel && m_makePanel) {
        const auto make = std::exchange(m_makePanel, nullptr);
        setPanel(make());
    }
    return m_panel;
}

void Extras::addIcon()
{
    m_trayIconData = TrayIconData::forCaption(m_panel ? m_panel->windowTitle().toLatin1() : title().toLatin1(),
                                              reinterpret_cast<std::uintptr_t>(this), 1);
    m_trayIcon.add(m_trayIconData, m_icon);
}

void Extras::deleteIcon()
{
    m_trayIcon.remove(m_trayIconData);
}

void Extras::handleNotification(int mouseMessage)
{
    if (mouseMessage == TrayMessage::LeftDown)
        ShowQueryForm();
    else if (mouseMessage == TrayMessage::RightDown)
        popupMenu(true);
}

void Extras::ShowQueryForm()
{
    ShowQueryForm(std::nullopt);
}

void Extras::ShowQueryForm(std::optional<QPoint> pointer)
{
    ensurePanel();
    if (!m_panel || m_panel->isVisible())
        return;
    // The monitor the panel opens on is the one under its anchor: the pointer, or in a
    // Wayland session the host's click or the tray corner.
    const QPoint anchor = anchorPoint(pointer);
    ScreenMetrics metrics = ScreenMetrics::of(QGuiApplication::screenAt(anchor));
    m_panel->setMetrics(metrics);
    PlacementInput in;
    in.pointerPixels = anchor;
    in.twipsPerPixelX = metrics.twipsPerPixelX;
    in.twipsPerPixelY = metrics.twipsPerPixelY;
    in.screenOriginTwips = QPointF(metrics.leftTwips(), metrics.topTwips());
    in.screenTwips = QSizeF(metrics.widthTwips(), metrics.heightTwips());
    in.panelTwips = QSizeF(m_panel->widthTwips(), m_panel->heightTwips());
    const QPointF topLeft = placePanel(in);
    m_panel->moveTwips(topLeft.x(), topLeft.y());
    m_tool.beforeShowPanel();
    // While open the panel is on every desktop: after a switch of desktop it is still in
    // view, and the icon and the hot key, which leave an open panel alone, have no panel
    // hidden on another desktop to miss.
    showOnAllDesktops(m_panel);
    // A host that gave a token for this activation (GNOME's) lets the panel take the focus.
    useActivationToken(m_panel, m_trayIcon.takeActivationToken());
    m_panel->show();
    m_panel->raise();
    ToolWindows::instance().requestActivation(m_panel);
    m_tool.focusAfterShow();
}

void Extras::SetMenuMode(bool trayMode)
{
    m_menu.setSharedMode(trayMode);
    m_tool.SetMenuMode(trayMode);
}

void Extras::popupMenu(bool trayMode)
{
    SetMenuMode(trayMode);
    const QPoint anchor = anchorPoint();
    if (anchor == pointerPixels())
        m_menu.popup(anchor);
    else
        m_menu.popup(menuTopLeft(anchor, m_menu.sizeForShowing(), Session::screenPixels()));
}

void Extras::popupMenuBeside(bool trayMode, const QRect &control)
{
    SetMenuMode(trayMode);
    QScreen *screen = QGuiApplication::screenAt(control.center());
    const QRect room = screen ? screen->geometry() : Session::screenPixels();
    m_menu.popup(menuBesideControl(control, m_menu.sizeForShowing(), room));
    // A menu opened from the keyboard starts on its first item, as keyboard-opened menus
    // do, so a screen reader says where the user is. The menu's own Down key selects it as
    // the first arrow would; selecting it directly would also open a submenu there.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_menu, &down);
}

QPoint Extras::anchorPoint(std::optional<QPoint> pointer) const
{
    AnchorInput in;
    in.pointerPixels = pointer.value_or(pointerPixels());
    in.pointerTrusted = !Session::isWayland();
    in.hostPoint = m_trayIcon.notificationPosition();
    in.hostPassesScreenPositions = Session::hostPassesScreenPositions();
    in.screen = Session::screenPixels();
    in.workArea = Session::workAreaPixels();
    return anchorPixels(in);
}

void Extras::OpenWebSite()
{
    // The launcher answers later: a browser that cannot be started is reported whenever
    // it says so.
    openInBrowser(webSiteAddress(), this, [this] {
        message(MessageIcon::Warning, QStringLiteral("Sorry, your web browser could not be loaded."), MessageButtons::Ok,
                QStringLiteral("Visit ") + title() + QStringLiteral(" web site"));
    });
}

void Extras::Close()
{
    hidePanelAndCompanions();
}

void Extras::Exit()
{
    const QString caption = m_panel ? m_panel->windowTitle() : title();
    const MessageAnswer answer =
        message(MessageIcon::Question, QStringLiteral("Are you sure that you want to exit ") + title() + QStringLiteral("?"),
                MessageButtons::YesNo, caption);
    if (answer != MessageAnswer::Yes)
        return;
    if (removeHotKey)
        removeHotKey();
    deleteIcon();
    endProgram();
}

void Extras::setAutoHideTimerEnabled(bool enabled)
{
    m_autoHideEnabled = enabled;
    updateAutoHideClock();
}

void Extras::updateAutoHideClock()
{
    const bool run = m_autoHideEnabled && m_panel && m_panel->isVisible();
    if (run && !m_autoHideClock.isActive())
        m_autoHideClock.start();
    else if (!run)
        m_autoHideClock.stop();
    if (run && DesktopClickCatcher::neededHere())
        m_desktopClicks.show();
    else
        m_desktopClicks.hide();
}

void Extras::autoHideTick()
{
    if (!m_autoHideEnabled || !m_panel || !m_panel->isVisible())
        return;
    if (ToolWindows::instance().lastActivatedIsActive())
        return;
    hidePanelAndCompanions();
}

void Extras::toggleAutoHide()
{
    // The action has already flipped its own check mark.
    const bool on = m_menu.mnuAutoHide->isChecked();
    setAutoHideTimerEnabled(on);
    m_settings.WriteSetting("General", "Auto Hide", on ? QStringLiteral("True") : QStringLiteral("False"));
}

void Extras::hidePanelAndCompanions()
{
    if (m_panel)
        m_panel->hide();
    m_tool.hideCompanionWindows();
}

MessageAnswer Extras::message(MessageIcon icon, const QString &text, MessageButtons buttons, const QString &caption)
{
    // Over the panel while it shows, so that the message appears where the user works.
    QWidget *over = m_panel && m_panel->isVisible() ? m_panel : nullptr;
    return showMessage({icon, caption.isEmpty() ? title() : caption, text, buttons}, over);
}

void Extras::showAbout()
{
    if (aboutCommand)
        aboutCommand();
}

bool Extras::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    // A panel being destroyed hides itself from ~QWidget, when it is no QueryForm any more:
    // reading m_panel then would cast it to one. Its clock stops with m_panel cleared.
    if (qobject_cast<QueryForm *>(watched) && watched == m_panel)
        updateAutoHideClock();
    return false;
}
