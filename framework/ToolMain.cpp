#include "ToolMain.h"

#include "StartTool.h"
#include "Tool.h"
#include "platform/FloatingWindows.h"

#include <QApplication>

int runTool(int argc, char **argv, const std::function<std::unique_ptr<Tool>()> &makeTool)
{
    // Placing the panel at the pointer and owning a global key need X11: under Wayland
    // use XWayland unless the user asked for a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    keepWindowsFloatingOnWayland(&app);
    const std::unique_ptr<Tool> tool = makeTool();
    return StartTool(*tool);
}
