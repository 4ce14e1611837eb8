#include "InfoText.h"

#include "platform/WebSite.h"

QString InfoText()
{
    return QStringLiteral("For other programs and updates, visit ") + webSiteName() +
           QStringLiteral("\r\n\r\nFor more information, see the README.TXT file.");
}

QString versionLine()
{
    return QStringLiteral("Version %1.%2").arg(TRAYLETS_VERSION_MAJOR).arg(TRAYLETS_VERSION_MINOR);
}

QString copyrightText()
{
    return QStringLiteral(TRAYLETS_COPYRIGHT);
}
