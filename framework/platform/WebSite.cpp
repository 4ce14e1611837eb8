/*
 * Opens an address with xdg-open when it is found on the PATH, and otherwise with
 * QDesktopServices. The launcher process is a child of context, and its output goes to the null
 * device. Two handlers report failure: one for a launcher that could not start, one for a non-zero
 * or crashed exit. Each handler then deletes the process.
 */
#include "WebSite.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

QString webSiteAddress() { return QStringLiteral(TRAYLETS_WEB_ADDRESS); }
QString webSiteName() { return QStringLiteral(TRAYLETS_WEB_NAME); }

void openInBrowser(const QString &address, QObject *context, const std::function<void()> &failed)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        // Qt's own way: a desktop's launcher or the BROWSER variable; it reports only
        // whether something could be started.
        if (!QDesktopServices::openUrl(QUrl(address)))
            failed();
        return;
    }
    auto *process = new QProcess(context);
    process->setProgram(launcher);
    process->setArguments({address});
    // With input from the null device, the launcher never waits on the tool's input, and its
    // output stays off the tool's terminal.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished()
        failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         // An exit code of 3, for example, counts as failure. Only a normal exit
                         // with code 0 does not.
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed();
                         process->deleteLater();
                     });
    process->start();
}
