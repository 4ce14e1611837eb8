#include "TrayIcon.h"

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
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 64), data.szTip.begin());
    return data;
}

QString TrayIconData::tip() const
{
    const auto nul = std::find(szTip.begin(), szTip.end(), '\0');
    return QString::fromLatin1(szTip.data(), nul - szTip.begin());
}

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            emit notification(TrayMessage::LeftDown);
            break;
        case QSystemTrayIcon::Context:
            emit notification(TrayMessage::RightDown);
            break;
        case QSystemTrayIcon::DoubleClick:
            emit notification(TrayMessage::LeftDoubleClick);
            break;
        case QSystemTrayIcon::MiddleClick:
            emit notification(TrayMessage::MiddleDown);
            break;
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
}

void TrayIcon::add(const TrayIconData &data, const QIcon &icon)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(data.tip());
    m_icon->show();
}

void TrayIcon::remove(const TrayIconData &)
{
    m_icon->hide();
}

bool TrayIcon::isShown() const
{
    return m_icon->isVisible();
}
