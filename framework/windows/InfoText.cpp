#include "InfoText.h"

#include "platform/WebSite.h"

QString InfoText()
{
    // Lines end in CR LF, with a blank line between the two sentences.
    return QStringLiteral("For other programs and updates, visit ") + webSiteName() +
           QStringLiteral("\r\n\r\nFor more information, see the README.TXT file.");
}

QString versionNumber()
{
    return QStringLiteral("%1.%2").arg(TRAYLETS_VERSION_MAJOR).arg(TRAYLETS_VERSION_MINOR);
}

QString versionLine()
{
    return QStringLiteral("Version ") + versionNumber();
}

QString copyrightText()
{
    return QStringLiteral(TRAYLETS_COPYRIGHT);
}
