#include "ToolMain.h"

#include "StartTool.h"
#include "Tool.h"
#include "platform/x11/Desktops.h"
#include "platform/x11/DisplayReach.h"
#include "platform/wayland/FloatingWindows.h"

#include <QApplication>

#include <cstdio>

int runTool(int argc, char **argv, const char *title, const std::function<std::unique_ptr<Tool>()> &makeTool)
{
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
    return StartTool(*tool);
}
