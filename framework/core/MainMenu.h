#pragma once

#include <QMenu>

// Widens a menu (and the menus under it) each time it opens so that its longest text is
// never cut short: with a large desktop font the style draws a wider column for the
// check marks than it measures, and the longest text would end in "...".
void leaveRoomForTexts(QMenu *menu);

// The tool's one popup menu, serving the tray icon (tray mode) and the panel (panel
// mode). The shared items are built here; each tool inserts its own. Items can be
// chosen with either mouse button, as menus do on this platform.
class MainMenu : public QMenu {
    Q_OBJECT
public:
    explicit MainMenu(const QString &openCaption);

    QAction *mnuOpen;
    QAction *mnuMainBar1;
    QAction *mnuHelp;
    QAction *mnuWeb;
    QAction *mnuAbout;
    QAction *mnuHotKey;
    QAction *mnuAutoHide;
    QAction *mnuClose;
    QAction *mnuExit;

    // A tool's own items go just above the first separator, or just below it.
    void insertBeforeFirstBar(QAction *action);
    void insertAfterFirstBar(QAction *action);
    QAction *addToolSeparatorAfterFirstBar();

    // The shared part of the two modes: open and exit in tray mode, close in panel mode,
    // the open item as the bold default in tray mode only.
    void setSharedMode(bool trayMode);

    // Captions of the items now visible, "-" for a separator, in order.
    QStringList visibleCaptions() const;

    // The size the menu opens at, with room for its longest text.
    QSize sizeForShowing();

private:
    QAction *m_afterFirstBar = nullptr;
};
