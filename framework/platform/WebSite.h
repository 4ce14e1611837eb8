#pragma once

#include <QString>

#include <functional>

class QObject;

// The maker's home page and the name menus show for it, fixed at build time.
QString webSiteAddress();
QString webSiteName();

// Opens an address in the user's web browser through the desktop's launcher
// (xdg-open). The launcher's answer comes later: failed runs, from the event loop, when
// it could not be started, ends with a non-zero status or crashes (a fresh machine with
// no browser set up), and at once when no launcher can be found at all. The launcher
// belongs to context while it runs.
void openInBrowser(const QString &address, QObject *context, const std::function<void()> &failed);
