/*
 * Builds the tool's shared popup menu and keeps each menu under it wide enough for its texts.
 * leaveRoomForTexts marks a menu with a dynamic property and hooks its aboutToShow once, so
 * widenForTexts runs on every opening and hooks each submenu in turn. setSharedMode switches which
 * items show for tray or panel use, and sizeForShowing widens the menu before a popup position is
 * worked out from its size.
 */
#include "MainMenu.h"

#include "platform/WebSite.h"

namespace {
const char *const roomKeptProperty = "trayletsRoomForTexts";

// Widens the menu for its texts now, and its submenus each time they open.
void widenForTexts(QMenu *menu)
{
    menu->setMinimumWidth(0);
    // A line's height covers the check column's growth at any font size.
    menu->setMinimumWidth(menu->sizeHint().width() + menu->fontMetrics().height());
    for (QAction *action : menu->actions()) {
        if (action->menu())
            leaveRoomForTexts(action->menu());
    }
}
} // namespace

void leaveRoomForTexts(QMenu *menu)
{
    // The property stops a second connection when the same menu is reached again, such as a
    // submenu on each opening of its parent.
    if (menu->property(roomKeptProperty).toBool())
        return;
    menu->setProperty(roomKeptProperty, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { widenForTexts(menu); });
}

MainMenu::MainMenu(const QString &openCaption)
{
    mnuOpen = addAction(openCaption);
    mnuMainBar1 = addSeparator();
    mnuHelp = addAction(QStringLiteral("Help"));
    mnuWeb = addAction(QStringLiteral("Visit ") + webSiteName());
    mnuAbout = addAction(QString());
    addSeparator();
    mnuHotKey = addAction(QStringLiteral("Hot key..."));
    mnuAutoHide = addAction(QStringLiteral("Hide automatically"));
    mnuAutoHide->setCheckable(true);
    addSeparator();
    mnuClose = addAction(QStringLiteral("Close"));
    mnuExit = addAction(QStringLiteral("Exit"));
    // Items inserted after the first bar go in before Help, so several of them stack below the
    // separator in the order they were inserted.
    m_afterFirstBar = mnuHelp;
    leaveRoomForTexts(this);
    for (QAction *action : actions())
        action->setIconVisibleInMenu(false);
}

void MainMenu::insertBeforeFirstBar(QAction *action)
{
    insertAction(mnuMainBar1, action);
}

void MainMenu::insertAfterFirstBar(QAction *action)
{
    insertAction(m_afterFirstBar, action);
}

QAction *MainMenu::addToolSeparatorAfterFirstBar()
{
    // Parented to the menu, which owns it.
    auto *bar = new QAction(this);
    bar->setSeparator(true);
    insertAfterFirstBar(bar);
    return bar;
}

void MainMenu::setSharedMode(bool trayMode)
{
    mnuOpen->setVisible(trayMode);
    mnuExit->setVisible(trayMode);
    mnuClose->setVisible(!trayMode);
    // Null clears the bold default in panel mode.
    setDefaultAction(trayMode ? mnuOpen : nullptr);
}

QSize MainMenu::sizeForShowing()
{
    widenForTexts(this);
    // The hint the menu keeps from its last layout may not know the new minimum yet.
    return sizeHint().expandedTo(minimumSize());
}

QStringList MainMenu::visibleCaptions() const
{
    QStringList captions;
    for (const QAction *action : actions()) {
        if (action->isVisible())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}
