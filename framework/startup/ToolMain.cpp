#include "ToolMain.h"

#include "CommandLine.h"
#include "InfoText.h"
#include "OpenRequests.h"
#include "SingleInstance.h"
#include "StartTool.h"
#include "Tool.h"
#include "platform/x11/Desktops.h"
#include "platform/x11/DisplayReach.h"
#include "platform/wayland/FloatingWindows.h"

#include <QApplication>

#include <cstdio>

namespace {

// How long --quit waits for a copy that holds the lock but is still starting up.
constexpr int quitWaitMs = 10000;

int askToQuit(const char *title)
{
    const QString name = QString::fromLatin1(title);
    if (sendQuitRequest(name, 0))
        return 0;
    SingleInstance probe(name);
    if (probe.claim()) {
        std::fprintf(stderr, "%s: no %s is running\n", title, title);
        return 1;
    }
    if (sendQuitRequest(name, quitWaitMs))
        return 0;
    std::fprintf(stderr, "%s: the running %s did not answer\n", title, title);
    return 1;
}

} // namespace

int runTool(int argc, char **argv, const char *title, const std::function<std::unique_ptr<Tool>()> &makeTool)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(usageText(QString::fromLatin1(title)).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("%s %s\n%s\n", title, versionNumber().toLocal8Bit().constData(),
                    copyrightText().toLocal8Bit().constData());
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help' for more information.\n", title,
                     line.badArgument.toLocal8Bit().constData(), title);
        return 2;
    case CommandLine::Action::Quit:
        return askToQuit(title);
    case CommandLine::Action::Open:
    case CommandLine::Action::Run:
        break;
    }
    const bool openPanel = line.action == CommandLine::Action::Open;
    const quint32 userTime = startupTime(qgetenv("DESKTOP_STARTUP_ID"));
    // A copy that runs opens its panel and this one ends quietly, display or not.
    if (openPanel && sendOpenRequest(QString::fromLatin1(title), userTime, 0))
        return 0;

    // Qt would abort with a message about platform plugins; say what is really missing.
    // Another platform the user chose (offscreen, vnc...) is left to Qt.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool noX = qEnvironmentVariableIsEmpty("DISPLAY");
    if ((platform.isEmpty() && noX && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) || (platform == "xcb" && noX)) {
        std::fprintf(stderr, "%s: no graphical display found (DISPLAY is not set); start it from a desktop session\n",
                     title);
        return 1;
    }
    // Placing the panel at the pointer and owning a global key need X11: under Wayland
    // use XWayland unless the user asked for a platform.
    if (platform.isEmpty() && !noX)
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A DISPLAY that names no reachable server would end in the same abort.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        const QByteArray display = qgetenv("DISPLAY");
        if (!canOpenX11Display(display.constData())) {
            std::fprintf(stderr, "%s: cannot open the graphical display %s; start it from a desktop session\n", title,
                         display.constData());
            return 1;
        }
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    keepWindowsFloatingOnWayland(&app);
    keepToolWindowsOutOfTaskbars(&app);
    const std::unique_ptr<Tool> tool = makeTool();
    return StartTool(*tool, openPanel ? StartMode::OpenPanel : StartMode::Plain, userTime);
}
