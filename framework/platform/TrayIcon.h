#pragma once

#include <QIcon>
#include <QObject>

#include <array>
#include <cstdint>

class QSystemTrayIcon;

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

// The one icon of a tool in the notification area.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);

    void add(const TrayIconData &data, const QIcon &icon);
    void remove(const TrayIconData &data);
    bool isShown() const;

signals:
    // Every notification of the icon, as the mouse message that happened over it.
    void notification(int mouseMessage);

private:
    QSystemTrayIcon *m_icon = nullptr;
};
