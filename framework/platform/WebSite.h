#pragma once

#include <QString>

// The maker's home page and the name menus show for it, fixed at build time.
QString webSiteAddress();
QString webSiteName();

// Opens an address in the user's web browser; false when no browser could be started.
bool openInBrowser(const QString &address);
