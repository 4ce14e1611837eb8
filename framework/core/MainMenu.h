#pragma once

#include <QMenu>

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

private:
    QAction *m_afterFirstBar = nullptr;
};
