#pragma once

#include "MainMenu.h"
#include "SettingsStore.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "platform/x11/DesktopClickCatcher.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QueryForm;
class Tool;

// The hidden heart of every tool: it owns the tray icon, the popup menu, the auto-hide
// timer and the panel, and carries out the commands the tools share.
class Extras : public QObject {
    Q_OBJECT
public:
    explicit Extras(Tool &tool);
    ~Extras() override;

    Tool &tool() const { return m_tool; }
    const SettingsStore &settings() const { return m_settings; }
    const QString &title() const { return m_settings.title(); }
    MainMenu &menu() { return m_menu; }
    // The tool's icon, made once and shared by the tray, the panel and the windows.
    const QIcon &icon() const { return m_icon; }

    // The load: About caption, the tool's lines, the auto-hide option.
    void load();
    void setPanel(QueryForm *panel);
    QueryForm *panel() const;
    // How the panel is built when it is first needed, for a panel not set yet.
    void setPanelMaker(std::function<QueryForm *()> make);
    // The panel, built now by the maker if it has not been.
    QueryForm *ensurePanel();

    void addIcon();
    void deleteIcon();
    const TrayIconData &trayIconData() const { return m_trayIconData; }
    TrayIcon &trayIcon() { return m_trayIcon; }

    // A notification of the tray icon, as the mouse message that happened over it.
    void handleNotification(int mouseMessage);

    void ShowQueryForm();
    // The same, from the pointer's position at the user's action where it is known
    // rather than where the pointer is now.
    void ShowQueryForm(std::optional<QPoint> pointer);
    void SetMenuMode(bool trayMode);
    // Sets the mode, then pops the menu up at the pointer.
    void popupMenu(bool trayMode);
    // Opens the menu from the keyboard beside the control that has the focus.
    void popupMenuBeside(bool trayMode, const QRect &control);
    void OpenWebSite();
    void Close();
    void Exit();

    // The auto-hide check. timAutoHide is on exactly while "Hide automatically" is ticked;
    // its clock only runs while the panel shows, since the check does nothing otherwise.
    bool autoHideTimerEnabled() const { return m_autoHideEnabled; }
    void setAutoHideTimerEnabled(bool enabled);
    bool autoHideClockRunning() const { return m_autoHideClock.isActive(); }
    void autoHideTick();
    void toggleAutoHide();

    // Hides the panel and the windows that go with it.
    void hidePanelAndCompanions();

    MessageAnswer message(MessageIcon icon, const QString &text, MessageButtons buttons = MessageButtons::Ok,
                          const QString &caption = QString());

    // Commands of the windows that other parts supply; each is a no-op until set.
    std::function<void()> helpCommand;
    std::function<void()> aboutCommand;
    std::function<void()> hotKeyCommand;
    std::function<void()> removeHotKey;
    // Ends the process; tests replace it.
    std::function<void()> endProgram;

    void showAbout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateAutoHideClock();
    // Where the panel and the tray menu open from: the pointer, or where the pointer
    // cannot be read, the host's position or the corner by the notification area.
    QPoint anchorPoint(std::optional<QPoint> pointer = std::nullopt) const;

    Tool &m_tool;
    SettingsStore m_settings;
    QIcon m_icon;
    MainMenu m_menu;
    TrayIcon m_trayIcon;
    TrayIconData m_trayIconData;
    QTimer m_autoHideClock;
    // Where a click on the empty desktop takes no focus (GNOME), it lands here while the
    // panel shows and can hide automatically.
    DesktopClickCatcher m_desktopClicks;
    bool m_autoHideEnabled = false;
    QPointer<QueryForm> m_panel;
    std::function<QueryForm *()> m_makePanel;
};
