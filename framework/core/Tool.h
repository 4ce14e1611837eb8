#pragma once

#include <QIcon>
#include <QString>

class Extras;
class MainMenu;
class QueryForm;

// What each tool supplies to the shared framework. The framework calls these and never
// asks which tool it is.
class Tool {
public:
    virtual ~Tool() = default;

    // The tool's title: panel caption, tray tip, settings file, help file, message captions.
    virtual QString title() const = 0;
    // The picture of the tray icon and the panel's icon.
    virtual QIcon icon() const = 0;
    // Caption of the menu item that opens the panel.
    virtual QString openCaption() const { return QStringLiteral("Open"); }
    // The one-line hint along the bottom of the splash window.
    virtual QString splashHint() const = 0;

    // Adds the tool's own items to the menu while it is built.
    virtual void addMenuItems(MainMenu &menu, Extras &extras) = 0;
    // The tool's lines of the hidden window's load, after the About caption is set and
    // before the auto-hide option is read.
    virtual void loadExtras(Extras &) {}
    // Creates the panel, hidden, and runs its load.
    virtual QueryForm *createPanel(Extras &extras) = 0;
    // Whether the panel's load would bring up a message now. Such a panel is built before
    // the icon is added, so that its message comes first; others are built after the icon
    // and the splash, which then come sooner.
    virtual bool panelLoadHasMessage() const { return false; }

    // Shows or hides the tool's own menu items for tray mode (true) or panel mode (false),
    // refreshing their enabled states and check marks in panel mode.
    virtual void SetMenuMode(bool trayMode) = 0;

    virtual void beforeShowPanel() {}
    // Where the keyboard focus goes once the panel shows.
    virtual void focusAfterShow() {}
    // Windows of the tool's own that go with the panel when it is hidden by auto-hide or
    // Close, and that make way when another of the tool's windows comes up.
    virtual void hideCompanionWindows() {}
    // Whether the hot-key dialog is shown modally.
    virtual bool hotKeyDialogIsModal() const { return false; }
};
