/*
 * Puts the tool's icon in the notification area through one of two backends, chosen on the first
 * add(): a StatusNotifier item or a QSystemTrayIcon. Each backend's clicks become mouse-message
 * numbers and are emitted as notification(). The host's position, when it gives one, can be read
 * only while that signal is being handled.
 */
#include "TrayIcon.h"

#include "Session.h"
#include "dbus/StatusNotifierItem.h"

#include <QSystemTrayIcon>

#include <algorithm>

TrayIconData TrayIconData::forCaption(const QByteArray &caption, std::uintptr_t window, std::uint32_t iconId)
{
    TrayIconData data;
    data.hWnd = window;
    data.uID = iconId;
    data.hIcon = iconId;
    data.szTip.fill(' ');
    QByteArray text = caption;
    text.append('\0');
    // For example, caption Clock fills five bytes, then a NUL, then 58 spaces; a 70-byte caption
    // copies its first 64 bytes with no NUL.
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 64), data.szTip.begin());
    return data;
}

QString TrayIconData::tip() const
{
    // Reads up to the first NUL, or all 64 bytes when there is none, as Latin-1.
    const auto nul = std::find(szTip.begin(), szTip.end(), '\0');
    return QString::fromLatin1(szTip.data(), nul - szTip.begin());
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setMenu(QMenu *menu, std::function<void()> prepare)
{
    m_menu = menu;
    m_prepareMenu = std::move(prepare);
}

void TrayIcon::notify(int mouseMessage, std::optional<QPoint> position)
{
    // The position is set only for the emit: slots that run during it see it through
    // notificationPosition, and later calls see none.
    m_position = position;
    emit notification(mouseMessage);
    m_position.reset();
}

void TrayIcon::createBackend()
{
    // A StatusNotifier host is preferred wherever one runs. In a Wayland session with no
    // tray at all yet, one is awaited: XEmbed trays are rare there.
    const bool statusNotifier =
        StatusNotifierItem::watcherPresent() || (Session::isWayland() && !QSystemTrayIcon::isSystemTrayAvailable());
    if (statusNotifier)
        createStatusNotifierItem();
    else
        createXEmbedIcon();
}

void TrayIcon::createStatusNotifierItem()
{
    m_item = new StatusNotifierItem(this);
    m_item->setMenu(m_menu, m_prepareMenu);
    connect(m_item, &StatusNotifierItem::activated, this, [this](QPoint at) { notify(TrayMessage::LeftDown, at); });
    connect(m_item, &StatusNotifierItem::contextMenuRequested, this,
            [this](QPoint at) { notify(TrayMessage::RightDown, at); });
    connect(m_item, &StatusNotifierItem::secondaryActivated, this,
            [this](QPoint at) { notify(TrayMessage::MiddleDown, at); });
    connect(m_item, &StatusNotifierItem::activationTokenProvided, this,
            [this](const QString &token) { m_activationToken = token; });
}

void TrayIcon::createXEmbedIcon()
{
    m_icon = new QSystemTrayIcon(this);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            // The XEmbed icon gives no position, and only this backend reports double clicks.
            notify(TrayMessage::LeftDown, std::nullopt);
            break;
        case QSystemTrayIcon::Context:
            notify(TrayMessage::RightDown, std::nullopt);
            break;
        case QSystemTrayIcon::DoubleClick:
            notify(TrayMessage::LeftDoubleClick, std::nullopt);
            break;
        case QSystemTrayIcon::MiddleClick:
            notify(TrayMessage::MiddleDown, std::nullopt);
            break;
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
}

void TrayIcon::add(const TrayIconData &data, const QIcon &icon)
{
    // The backend is chosen once, on the first add; later adds reuse it and only update the icon
    // and tip.
    if (!m_item && !m_icon)
        createBackend();
    if (m_item) {
        m_item->setIcon(icon);
        m_item->setTitle(data.tip());
        m_item->show();
        return;
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(data.tip());
    m_icon->show();
}

void TrayIcon::remove(const TrayIconData &)
{
    // Hides without destroying, so a later add shows the same backend again; the record is not
    // read.
    if (m_item)
        m_item->hide();
    if (m_icon)
        m_icon->hide();
}

bool TrayIcon::isShown() const
{
    // False before any add, when neither backend exists.
    return m_item ? m_item->isShown() : m_icon && m_icon->isVisible();
}
