#include "WebSite.h"

#include <QDesktopServices>
#include <QUrl>

QString webSiteAddress() { return QStringLiteral(TRAYLETS_WEB_ADDRESS); }
QString webSiteName() { return QStringLiteral(TRAYLETS_WEB_NAME); }

bool openInBrowser(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address));
}
