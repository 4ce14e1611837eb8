#pragma once

#include <QIcon>
#include <QObject>

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QMenu;
class QSystemTrayIcon;
class StatusNotifierItem;

// The record that describes the notification icon: filled once at start-up, kept for
// the whole run and handed over again to delete the icon.
struct TrayIconData {
    std::uint32_t cbSize = 88;
    std::uintptr_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 7; // message + icon + tip
    std::uint32_t uCallbackMessage = 516;
    std::uintptr_t hIcon = 0;
    std::array<char, 64> szTip{};

    // The tip is the caption, one NUL, then spaces up to the 64th byte; a caption of
    // 64 characters or more is cut to 64 with no NUL.
    static TrayIconData forCaption(const QByteArray &caption, std::uintptr_t window, std::uint32_t iconId);
    QString tip() const;
};

// The mouse messages the icon reports, by their window-message numbers.
namespace TrayMessage {
constexpr int LeftDown = 513;
constexpr int LeftDoubleClick = 515;
constexpr int RightDown = 516;
constexpr int MiddleDown = 519;
} // namespace TrayMessage

// The one icon of a tool in the notification area. Where a StatusNotifier host runs (a
// watcher is on the session bus), or will (a Wayland session with no XEmbed tray), the
// icon is a StatusNotifier item with its menu exported; otherwise an XEmbed tray icon.
// The choice is made once, when the icon is added.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // The menu a host that draws the item's menu itself shows, and the step that puts
    // it in the state a right click shows. Set before add().
    void setMenu(QMenu *menu, std::function<void()> prepare);

    void add(const TrayIconData &data, const QIcon &icon);
    void remove(const TrayIconData &data);
    bool isShown() const;
    bool isStatusNotifierItem() const { return m_item != nullptr; }

    // The position the host passed with the notification being handled, if it passed one.
    std::optional<QPoint> notificationPosition() const { return m_position; }
    // The activation token the host gave for the window the icon brings up next, once:
    // empty when it gave none since the last call.
    QString takeActivationToken() { return std::exchange(m_activationToken, QString()); }

signals:
    // Every notification of the icon, as the mouse message that happened over it.
    void notification(int mouseMessage);

private:
    void notify(int mouseMessage, std::optional<QPoint> position);
    void createBackend();
    void createStatusNotifierItem();
    void createXEmbedIcon();

    QSystemTrayIcon *m_icon = nullptr;
    StatusNotifierItem *m_item = nullptr;
    QMenu *m_menu = nullptr;
    std::function<void()> m_prepareMenu;
    std::optional<QPoint> m_position;
    QString m_activationToken;
};
